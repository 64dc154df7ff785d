/*
 * Writes a sheet area as an HTML page whose cell and font looks are CSS classes gathered while the
 * rows are written. The page goes straight to the output stream, while class rules collect in a
 * separate memory stream. The header marks the place inside the style element where they belong,
 * and once the page is complete its tail is shifted and the rules are put in there. The table-view
 * writer turns rows, merged areas, links and runs of blank cells into table markup, asking the
 * page writer for class names, which it caches so that equal looks share one rule.
 */
#include "spreadsheet/formats/TextFormatHtml.h"

#include <algorithm>
#include <vector>

#include "platform/core/Format.h"
#include "platform/core/TryFinally.h"
#include "platform/text/CodePages.h"
#include "spreadsheet/formats/FormatTexts.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItems.h"

namespace {

using BS = TdxSpreadSheetCellBorderStyle;

// Registers both text tables before each lookup, so the result doesn't depend on whether another
// part of the program did so earlier. Both registrations are therefore called again and again and
// have to tolerate that.
String HtmlText(const platform::ResourceString& AText) {
  RegisterSpreadSheetFormatTexts();
  RegisterSpreadSheetCoreTexts();
  return platform::GetResourceString(AText);
}

// The system's button shadow colour, which stands for the default grid line colour.
constexpr TColor CButtonShadowColor = 0xA0A0A0;
// Upper limit in bytes for the buffer that moves the page's tail in InsertStreamData; a shorter
// tail gets a buffer of its own length.
constexpr int64_t CInsertBlockSize = 1048576;

// The CSS line style and the width in pixels for one cell border style.
struct TBorderCss {
  const char16_t* Style;
  int32_t Width;
};
// Indexed by the numeric value of the border style, as CBorderThickness is. Both tables hold 15
// entries in the same order, so a new border style needs an entry at the same position in each, or
// lookups read the wrong entry or run past the end.
constexpr TBorderCss CBorderCss[] = {{u"solid", 1},  {u"dotted", 1}, {u"dotted", 1}, {u"dashed", 1},
                                     {u"dashed", 1}, {u"dashed", 1}, {u"solid", 1},  {u"dashed", 2},
                                     {u"solid", 2},  {u"dashed", 2}, {u"dashed", 2}, {u"solid", 2},
                                     {u"solid", 3},  {u"double", 3}, {u"solid", 0}};

// Indexed by the numeric value of the horizontal alignment; the seven entries have to follow the
// order of that enumeration.
constexpr const char16_t* CTextAlign[] = {u"left",    u"left",    u"center", u"right",
                                          u"justify", u"justify", u"justify"};
// Indexed by the numeric value of the vertical alignment, with the same dependence on the
// enumeration's order.
constexpr const char16_t* CVerticalAlign[] = {u"top", u"middle", u"bottom", u"middle", u"middle"};
// Indexed by TcxBorder, whose values also index the BorderStyle and BorderColor arrays.
constexpr const char16_t* CSideNames[] = {u"left", u"top", u"right", u"bottom"};

// The thickness of the line a border style draws, which decides which of two lines prevails.
constexpr int32_t CBorderThickness[] = {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 0};

// Both clDefault and clNone mean that the cell has no fill of its own; GetCellClassName uses this
// to decide whether grid lines stay visible.
bool IsFillColor(TColor AColor) { return AColor != clDefault && AColor != clNone; }

// Appends the entity of a character that would end a text or an attribute; false for others.
bool AppendMarkupEntity(String& AResult, Char AChar) {
  switch (AChar) {
    case u'&':
      AResult += u"&amp;";
      return true;
    case u'"':
      AResult += u"&quot;";
      return true;
    case u'<':
      AResult += u"&lt;";
      return true;
    case u'>':
      AResult += u"&gt;";
      return true;
    default:
      return false;
  }
}

// A double-quoted attribute value taken as it is, markup characters escaped.
String EncodeHTMLAttribute(StringView AText) {
  String result;
  result.reserve(AText.size());
  for (Char c : AText) {
    // Each line-end character becomes a blank of its own, so CR LF gives two blanks here, unlike
    // the single break in EncodeHTMLText.
    if (c == u'\r' || c == u'\n')
      result += u' ';
    else if (!AppendMarkupEntity(result, c))
      result.push_back(c);
  }
  return result;
}

// A font name as a CSS string: the name can hold any character, and inside a style element an
// unescaped "<" or quote could end the rule or the element.
String EncodeCSSString(StringView AText) {
  // The result includes its own surrounding quotes, so callers add none. For example, the name A"B
  // gives "A\22 B": without the blank after 22, CSS would read the B as one more hexadecimal
  // digit.
  String result = u"\"";
  for (Char c : AText) {
    const bool plain = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                       c == u' ' || c == u'-' || c == u'_' || c >= 0x80;
    if (plain) {
      result.push_back(c);
    } else {
      // A hexadecimal escape ended by a blank, which CSS takes as part of the escape.
      static const char16_t* digits = u"0123456789ABCDEF";
      String hex;
      // Takes the lowest four bits each time and puts the digit in front, so an apostrophe, 0x27,
      // first gives 7 and then 27. The empty check makes a zero character yield one digit instead
      // of none.
      for (unsigned v = c; v != 0 || hex.empty(); v >>= 4) hex.insert(hex.begin(), digits[v & 0xF]);
      result += u"\\" + hex + u" ";
    }
  }
  return result + u"\"";
}

String Px(int32_t AValue) { return platform::IntToStr(AValue) + u"px"; }

}  // namespace

// Encodes text for element content. Line ends become breaks, and blanks at either end become
// non-breaking ones, because a browser would otherwise drop or collapse them. Blanks inside the
// text stay ordinary.
String EncodeHTMLText(StringView AText) {
  // Line ends as single CRs first, so that CR LF gives one break.
  String text;
  text.reserve(AText.size());
  for (size_t i = 0; i < AText.size(); ++i) {
    // Drops the CR of a CR LF pair and lets the LF that follows stand for both, so "a", CR, LF,
    // "b" ends as a<br/>b. A lone CR or a lone LF also gives one break.
    if (AText[i] == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n') continue;
    text.push_back(AText[i] == u'\n' ? u'\r' : AText[i]);
  }
  size_t lead = 0;
  while (lead < text.size() && text[lead] == u' ') ++lead;
  // Counts only blanks that the leading count hasn't taken. For a text of three blanks lead is 3
  // and trail 0, giving three entities; without the limit they would be counted twice and the
  // middle loop's upper bound would wrap below zero.
  size_t trail = 0;
  while (trail < text.size() - lead && text[text.size() - 1 - trail] == u' ') ++trail;
  String result;
  result.reserve(text.size() + 16);
  for (size_t i = 0; i < lead; ++i) result += u"&nbsp;";
  for (size_t i = lead; i < text.size() - trail; ++i) {
    const Char c = text[i];
    if (c == u'\r')
      result += u"<br/>";
    else if (!AppendMarkupEntity(result, c))
      result.push_back(c);
  }
  for (size_t i = 0; i < trail; ++i) result += u"&nbsp;";
  return result;
}

// TColor keeps red in its lowest byte while HTML wants red first, so the outer bytes change
// places: 0x0000FF becomes #FF0000. The top byte is dropped. Only clNone is treated apart here, so
// callers replace clDefault before the call.
String ColorToHTMLColor(TColor AColor) {
  if (AColor == clNone) return u"transparent";
  const uint32_t c = static_cast<uint32_t>(AColor);
  const uint32_t rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  static const char16_t* digits = u"0123456789ABCDEF";
  String result = u"#";
  for (int shift = 20; shift >= 0; shift -= 4) result.push_back(digits[(rgb >> shift) & 0xF]);
  return result;
}

bool dxSpreadSheetIsExportableLinkTarget(StringView AValue) {
  size_t start = 0;
  while (start < AValue.size() && AValue[start] <= u' ') ++start;
  const size_t colon = AValue.find(u':', start);
  if (colon == StringView::npos) return false;
  String scheme;
  for (size_t i = start; i < colon; ++i) {
    const Char c = AValue[i];
    scheme.push_back(c >= u'A' && c <= u'Z' ? static_cast<Char>(c + 32) : c);
  }
  return scheme == u"http" || scheme == u"https" || scheme == u"mailto" || scheme == u"file";
}

// Two adjoining cells each describe their common edge: ASide of the own cell and the opposite side
// of the neighbour. The thicker line wins. At equal thickness the own line stays unless its colour
// is clDefault, in which case the neighbour's style and colour are taken together. With weights 1
// and 2 the neighbour wins whatever the colours are.
void GetPrevailingBorder(TcxBorder ASide, const TdxSpreadSheetBordersHandle& AOwn,
                         const TdxSpreadSheetBordersHandle& ANeighbour, TdxSpreadSheetCellBorderStyle& AStyle,
                         TColor& AColor) {
  const auto own = static_cast<size_t>(ASide);
  const auto other = static_cast<size_t>(OppositeBorder(ASide));
  const int32_t ownWeight = CBorderThickness[static_cast<size_t>(AOwn.BorderStyle[own])];
  const int32_t otherWeight = CBorderThickness[static_cast<size_t>(ANeighbour.BorderStyle[other])];
  const bool useNeighbour =
      otherWeight > ownWeight || (otherWeight == ownWeight && AOwn.BorderColor[own] == clDefault);
  AStyle = useNeighbour ? ANeighbour.BorderStyle[other] : AOwn.BorderStyle[own];
  AColor = useNeighbour ? ANeighbour.BorderColor[other] : AOwn.BorderColor[own];
}

// Writer

TdxSpreadSheetHTMLFormatWriter::TdxSpreadSheetHTMLFormatWriter(TdxCustomSpreadSheet* ASpreadSheet,
                                                               platform::Stream& AStream)
    : TdxSpreadSheetCustomTextFormatWriter(ASpreadSheet, AStream) {
  // The page starts without an encoding preamble; the meta element from WriteDocumentHeader names
  // the charset instead.
  SetWriteEncodingPreamble(false);
}

TdxSpreadSheetHTMLFormatWriter::~TdxSpreadSheetHTMLFormatWriter() = default;

// Has to agree with the charset named in the page header and with the code page of the styles
// writer, whose bytes are copied unchanged into the page.
int32_t TdxSpreadSheetHTMLFormatWriter::Encoding() const { return platform::text::CP_UTF8; }

// The colour for borders that no cell style sets. clNone, returned when the active sheet is no
// table or its grid lines are off, makes CellStyleDeclarations write a width of 0.
TColor TdxSpreadSheetHTMLFormatWriter::GridLineColor() const {
  TdxSpreadSheetTableView* view = SpreadSheet()->ActiveSheetAsTable();
  if (view == nullptr || !view->Options().ActualGridLines()) return clNone;
  const TColor color = SpreadSheet()->OptionsView().GridLineColor();
  return color == clDefault ? CButtonShadowColor : color;
}

// Sets up the side stream for class rules, lets the base class write the page, then merges the
// two. The position starts at -1 so that InsertStreamData does nothing if the header was not
// written, and the image numbering starts again for each export.
void TdxSpreadSheetHTMLFormatWriter::WriteData() {
  FStylesStream = std::make_unique<platform::MemoryStream>();
  FStylesWriter =
      std::make_unique<TdxSpreadSheetStreamWriter>(*FStylesStream, false, platform::text::CP_UTF8);
  FStylesPositionInStream = -1;
  FGraphicCount = 0;
  platform::TryFinally(
      [this] {
        TdxSpreadSheetCustomTextFormatWriter::WriteData();
        InsertStreamData();
      },
      [this] {
        // The writer goes before the stream it was built on. Clearing the maps releases the
        // counted style and font handles and makes class numbering start from 0 in the next
        // export.
        FStylesWriter.reset();
        FStylesStream.reset();
        FStyleMap.clear();
        FClassByDeclarations.clear();
        FFontMap.clear();
      });
}

void TdxSpreadSheetHTMLFormatWriter::MarkStylesPosition() {
  // Text still buffered in the writer would not count in the stream position, and the rules would
  // later land too early, in the middle of the default styles.
  StreamWriter()->Flush();
  FStylesPositionInStream = Stream().Position();
}

// Opens a gap of the rules' length at the marked position and fills it. The output stream
// therefore has to allow seeking and reading as well as writing. If no class was used, the page
// stays as it is.
void TdxSpreadSheetHTMLFormatWriter::InsertStreamData() {
  FStylesWriter->Flush();
  const std::vector<uint8_t>& rules = FStylesStream->Data();
  if (rules.empty() || FStylesPositionInStream < 0) return;
  platform::Stream& page = Stream();
  const auto length = static_cast<int64_t>(rules.size());
  const int64_t end = page.Size();
  // Checked with the final length before a byte is moved, so that a refusal comes before the page
  // is changed.
  CheckSize(end + length);
  // The tail moves towards the end block by block from its last byte, so that no block
  // overwrites bytes that have not moved yet.
  std::vector<uint8_t> block(
      static_cast<size_t>(std::min(CInsertBlockSize, std::max<int64_t>(end - FStylesPositionInStream, 1))));
  // With a tail of 60 bytes from position 40, a block of 25 and rules of 10 bytes, bytes 75 to 99
  // move to 85, then 50 to 74 move to 60, and finally the 10 bytes at 40 move to 50. Starting from
  // the front would overwrite bytes at the start of the following block.
  int64_t remaining = end - FStylesPositionInStream;
  while (remaining > 0) {
    const int64_t count = std::min<int64_t>(remaining, static_cast<int64_t>(block.size()));
    const int64_t from = FStylesPositionInStream + remaining - count;
    page.Seek(from, platform::SeekOrigin::Begin);
    if (page.Read(block.data(), count) != count)
      throw EdxSpreadSheetError(u"The page could not be read back");
    page.Seek(from + length, platform::SeekOrigin::Begin);
    if (page.Write(block.data(), count) != count) throw EdxSpreadSheetError(u"The text could not be written");
    remaining -= count;
  }
  page.Seek(FStylesPositionInStream, platform::SeekOrigin::Begin);
  if (page.Write(rules.data(), length) != length) throw EdxSpreadSheetError(u"The text could not be written");
  // Leaves the stream at its new end, so that whatever is written next follows the page instead of
  // overwriting the moved part.
  page.Seek(0, platform::SeekOrigin::End);
}

// Builds the folder and the relative name for the next image. For the target "out/report.html"
// they are "out/" and "report.images/0.png", then "report.images/1.png" on the next call. Without
// a target file name there is nowhere to put images: the result is false, both outputs are
// untouched and no number is used up.
bool TdxSpreadSheetHTMLFormatWriter::GetImageFileName(String& AFolder, String& AFileName) {
  const String& target = TargetFileName();
  if (target.empty()) return false;
  const size_t slash = target.find_last_of(u"/\\");
  AFolder = slash == String::npos ? String(u"./") : target.substr(0, slash + 1);
  String name = slash == String::npos ? target : target.substr(slash + 1);
  const size_t dot = name.rfind(u'.');
  // A dot in first place belongs to the name itself, so ".html" is not cut down to an empty name.
  if (dot != String::npos && dot > 0) name.resize(dot);
  AFileName = name + u".images/" + platform::IntToStr(FGraphicCount) + u".png";
  ++FGraphicCount;
  return true;
}

std::unique_ptr<TdxSpreadSheetCustomTextFormatTableViewWriter>
TdxSpreadSheetHTMLFormatWriter::CreateTableViewWriter(TdxSpreadSheetTableView* AView, const TRect& AArea) {
  auto writer = std::make_unique<TdxSpreadSheetHTMLFormatTableViewWriter>(this, AView, AArea);
  writer->SetWriteWholeArea(FWriteWholeArea);
  return writer;
}

void TdxSpreadSheetHTMLFormatWriter::WriteDocumentHeader() {
  TdxSpreadSheetStreamWriter& w = *StreamWriter();
  TdxSpreadSheetTableView* view = SpreadSheet()->ActiveSheetAsTable();
  w.Write(u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">");
  w.WriteLine();
  w.Write(u"<html>");
  w.WriteLine();
  w.Write(u"<head>");
  w.WriteLine();
  w.Write(u"<meta http-equiv=\"content-type\" content=\"text/html\" charset=\"utf-8\">");
  w.WriteLine();
  w.Write(u"<title>");
  // The title is empty when the active sheet is not a table.
  w.Write(EncodeHTMLText(view != nullptr ? view->Caption() : String()));
  w.Write(u"</title>");
  w.WriteLine();
  w.Write(u"<style type=\"text/css\"><!--");
  w.WriteLine();
  WriteDefaultStyles();
  // The position lies after the default rules and before the end of the style element. The class
  // rules can't be written here yet, because the classes in use are known only once the rows have
  // been written.
  MarkStylesPosition();
  w.Write(u"--></style>");
  w.WriteLine();
  w.Write(u"</head>");
  w.WriteLine();
  w.Write(u"<body>");
  w.WriteLine();
}

String TdxSpreadSheetHTMLFormatWriter::GetFormatDescription() const {
  return HtmlText(sdxHTMLFormatDescription);
}

void TdxSpreadSheetHTMLFormatWriter::WriteDefaultStyles() {
  TdxSpreadSheetStreamWriter& w = *StreamWriter();
  for (const char16_t* line : {u"div.cell { width: 100%; overflow: hidden; position: relative;}",
                               u"table { border-collapse: collapse; table-layout: fixed; }",
                               u"table td { overflow: hidden; padding: 0px;}", u"body { margin: 8px; }"}) {
    w.Write(line);
    w.WriteLine();
  }
}

void TdxSpreadSheetHTMLFormatWriter::WriteDocumentFooter() {
  TdxSpreadSheetStreamWriter& w = *StreamWriter();
  w.Write(u"</body>");
  w.WriteLine();
  w.Write(u"</html>");
  w.WriteLine();
}

namespace {

// Shared by font classes and cell classes. A font without a colour of its own gets
// AContentTextColor.
void WriteFontDeclarations(TdxSpreadSheetStreamWriter& w, const TdxSpreadSheetFontHandle& AFont,
                           TColor AContentTextColor) {
  const TColor color = AFont.Color == clNone || AFont.Color == clDefault ? AContentTextColor : AFont.Color;
  int32_t size = AFont.Size;
  if (AFont.Script != TdxSpreadSheetFontScript::fsNone) {
    w.Write(AFont.Script == TdxSpreadSheetFontScript::fsSuperscript ? u"vertical-align: super;"
                                                                    : u"vertical-align: sub;");
    w.WriteLine();
    // Superscript and subscript use half the size, rounded down: 11 points become 5. The product
    // is taken in 64 bits so that it can't overflow.
    size = static_cast<int32_t>(int64_t{size} * 50 / 100);
  }
  w.Write(u"color: " + ColorToHTMLColor(color) + u";");
  w.WriteLine();
  w.Write(u"font-family: " + EncodeCSSString(AFont.Name) + u";");
  w.WriteLine();
  w.Write(u"font-size: " + platform::IntToStr(size) + u"pt;");
  w.WriteLine();
  w.Write(u"mso-font-charset: " + platform::IntToStr(AFont.Charset) + u";");
  w.WriteLine();
  if (AFont.Style.Contains(TFontStyle::fsBold)) {
    w.Write(u"font-weight: bold;");
    w.WriteLine();
  }
  if (AFont.Style.Contains(TFontStyle::fsItalic)) {
    w.Write(u"font-style: italic;");
    w.WriteLine();
  }
  if (AFont.Style.Contains(TFontStyle::fsUnderline)) {
    w.Write(u"text-decoration: underline;");
    w.WriteLine();
  } else if (AFont.Style.Contains(TFontStyle::fsStrikeOut)) {
    w.Write(u"text-decoration: line-through;");
    w.WriteLine();
  }
}

}  // namespace

// Writes one rule to the side stream, not to the page, so it can be called while a td or span tag
// is being put together without disturbing the page's text.
void TdxSpreadSheetHTMLFormatWriter::WriteClassRule(
    const String& AName, const std::function<void(TdxSpreadSheetStreamWriter&)>& ADeclarations) {
  TdxSpreadSheetStreamWriter& w = *FStylesWriter;
  w.Write(u"." + AName);
  w.WriteLine();
  w.Write(u"{");
  w.WriteLine();
  ADeclarations(w);
  w.Write(u"}");
  w.WriteLine();
}

// Returns the class of a font and writes its rule on first use. Names are numbered by the map's
// size before the insertion: Font_0, Font_1 and so on.
String TdxSpreadSheetHTMLFormatWriter::GetFontStyleClassName(TdxSpreadSheetFontHandle* AFont) {
  auto it = FFontMap.find(AFont);
  if (it != FFontMap.end()) return it->second.second;
  const String name = u"Font_" + platform::IntToStr(static_cast<int64_t>(FFontMap.size()));
  WriteClassRule(name,
                 [&](TdxSpreadSheetStreamWriter& w) { WriteFontDeclarations(w, *AFont, FContentTextColor); });
  // The map is keyed by address, so the counted handle stored beside the name keeps the font
  // alive; otherwise a new font at a freed address could be given the old font's class.
  FFontMap.emplace(AFont, std::make_pair(platform::CountedHandle<TdxSpreadSheetFontHandle>(AFont), name));
  return name;
}

// Looks up in two steps: first by handle, which is cheap, then by the declaration text, which has
// to be built. Two handles with equal text get the same name and one rule. Numbering follows the
// count of distinct texts, not of handles. The counted handle in FStyleMap keeps each address in
// use, as in the font map.
String TdxSpreadSheetHTMLFormatWriter::GetCellStyleClassName(TdxSpreadSheetCellStyleHandle* AStyle) {
  auto it = FStyleMap.find(AStyle);
  if (it != FStyleMap.end()) return it->second.second;
  // Styles that differ only in what CSS does not show (a number format) share one class.
  const String declarations = CellStyleDeclarations(AStyle);
  auto named = FClassByDeclarations.find(declarations);
  if (named == FClassByDeclarations.end()) {
    const String name = u"CellStyle_" + platform::IntToStr(static_cast<int64_t>(FClassByDeclarations.size()));
    WriteClassRule(name, [&](TdxSpreadSheetStreamWriter& w) { w.Write(declarations); });
    named = FClassByDeclarations.emplace(declarations, name).first;
  }
  FStyleMap.emplace(
      AStyle, std::make_pair(platform::CountedHandle<TdxSpreadSheetCellStyleHandle>(AStyle), named->second));
  return named->second;
}

// Renders the style into a memory stream so that the text can serve both as the key in
// FClassByDeclarations and as the body of the rule. Anything written here that differs between two
// styles therefore splits them into separate classes.
String TdxSpreadSheetHTMLFormatWriter::CellStyleDeclarations(TdxSpreadSheetCellStyleHandle* AStyle) {
  platform::MemoryStream stream;
  TdxSpreadSheetStreamWriter w(stream, false, platform::text::CP_UTF8);
  WriteFontDeclarations(w, *AStyle->Font(), FContentTextColor);
  // Borders: left, top, right, bottom.
  const TdxSpreadSheetBordersHandle& borders = *AStyle->Borders();
  const TColor grid = GridLineColor();
  for (TcxBorder side : dxAllBorders) {
    const auto i = static_cast<size_t>(side);
    const BS style = borders.BorderStyle[i];
    TColor color = borders.BorderColor[i];
    // An unset border takes the grid colour, while a real border without a colour becomes black.
    // If the resulting colour is clNone, as with grid lines off, the side is written with 0px and
    // transparent.
    if (style == BS::sscbsDefault)
      color = color == clDefault ? grid : color;
    else if (color == clDefault)
      color = 0;
    const TBorderCss& css = CBorderCss[static_cast<size_t>(style)];
    w.Write(u"border-" + String(CSideNames[i]) + u": " + Px(color == clNone ? 0 : css.Width) + u" " +
            css.Style + u" " + ColorToHTMLColor(color) + u";");
    w.WriteLine();
  }
  const TdxSpreadSheetBrushHandle& brush = *AStyle->Brush();
  if (brush.Style == TdxSpreadSheetCellFillStyle::sscfsSolid)
    w.Write(u"background-color: " +
            ColorToHTMLColor(brush.BackgroundColor == clDefault ? FContentColor : brush.BackgroundColor) +
            u";");
  const auto horz = AStyle->AlignHorz();
  w.Write(u"text-align: " + String(CTextAlign[static_cast<size_t>(horz)]) + u";");
  w.WriteLine();
  if (AStyle->AlignHorzIndent() > 0) {
    using AH = TdxSpreadSheetDataAlignHorz;
    if (horz == AH::ssahLeft || horz == AH::ssahDistributed) {
      w.Write(u"padding-left: " + Px(AStyle->AlignHorzIndent()) + u";");
      w.WriteLine();
    }
    if (horz == AH::ssahRight || horz == AH::ssahDistributed) {
      w.Write(u"padding-right: " + Px(AStyle->AlignHorzIndent()) + u";");
      w.WriteLine();
    }
  }
  w.Write(u"vertical-align: " + String(CVerticalAlign[static_cast<size_t>(AStyle->AlignVert())]) + u";");
  w.WriteLine();
  // Without the flush, declarations still buffered in the writer would be missing from the bytes
  // read below.
  w.Flush();
  const std::vector<uint8_t>& bytes = stream.Data();
  return platform::FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Table-view writer

TdxSpreadSheetHTMLFormatTableViewWriter::TdxSpreadSheetHTMLFormatTableViewWriter(
    TdxSpreadSheetHTMLFormatWriter* AOwner, TdxSpreadSheetTableView* AView, const TRect& AArea)
    : TdxSpreadSheetCustomTextFormatTableViewWriter(AOwner, AView, AArea), FWriter(AOwner) {}

TdxSpreadSheetHTMLFormatTableViewWriter::~TdxSpreadSheetHTMLFormatTableViewWriter() = default;

// Links and floating containers are collected first because cells look them up while the rows are
// written. The column widths open the table before any row, and the floating containers follow
// after the table is closed.
void TdxSpreadSheetHTMLFormatTableViewWriter::Execute() {
  PrepareContainers();
  PrepareHyperlinks();
  WriteTableHeader();
  TdxSpreadSheetCustomTextFormatTableViewWriter::Execute();
  WriteTableFooter();
  WriteFloatContainers();
}

// Maps the top left cell of each link area to its link, so a link over several cells shows up
// once. If two links start at the same cell, emplace keeps the first. Keys sort by row and then
// column, which WriteBlankCells relies on to walk the links of one row.
void TdxSpreadSheetHTMLFormatTableViewWriter::PrepareHyperlinks() {
  TdxSpreadSheetHyperlinks& links = View()->Hyperlinks();
  for (int32_t i = 0; i < links.Count(); ++i) {
    TdxSpreadSheetHyperlink* link = links.Items(i);
    const TRect area = link->Area();
    if (!dxSpreadSheetIsValidArea(area) ||
        link->ValueType() == TdxSpreadSheetHyperlinkValueType::hvtReference)
      continue;
    FHyperlinkCells.emplace(std::make_pair(area.Top, area.Left), link);
  }
}

TdxSpreadSheetHyperlink* TdxSpreadSheetHTMLFormatTableViewWriter::FindHyperlink(int32_t ARowIndex,
                                                                                int32_t AColumnIndex) const {
  if (FHyperlinkCells.empty()) return nullptr;
  auto it = FHyperlinkCells.find({ARowIndex, AColumnIndex});
  return it == FHyperlinkCells.end() ? nullptr : it->second;
}

// Column widths are given once here, and the default rules set a fixed table layout, so cell
// contents don't stretch the columns. Widths of 64, 64 and 100 give a table of 228px and three col
// elements. The sum is kept in 64 bits because many wide columns could exceed 32.
void TdxSpreadSheetHTMLFormatTableViewWriter::WriteTableHeader() {
  TdxSpreadSheetStreamWriter& w = StreamWriter();
  std::vector<int32_t> widths;
  int64_t total = 0;
  for (int32_t c = Area().Left; c <= Area().Right; ++c) {
    widths.push_back(View()->Columns().GetItemSize(c));
    total += widths.back();
  }
  // The default style's fill serves as the background of the whole table; the writer's content
  // colour stands in when it is clDefault.
  TColor background = SpreadSheet()->CellStyles().DefaultStyle()->Brush()->BackgroundColor;
  if (background == clDefault) background = Writer().ContentColor();
  w.Write(u"<table border=\"0\" cellspacing=\"0\" width=\"" + platform::IntToStr(total) + u"px\" bgcolor=\"" +
          ColorToHTMLColor(background) + u"\">");
  w.WriteLine();
  for (int32_t width : widths) {
    w.Write(u"<col width=\"" + Px(width) + u"\"/>");
    w.WriteLine();
  }
}

void TdxSpreadSheetHTMLFormatTableViewWriter::WriteTableFooter() {
  StreamWriter().Write(u"</table>");
  StreamWriter().WriteLine();
}

// The row size has to be set before anything is written, because both the tr height and the
// max-height of each cell's div are taken from it.
void TdxSpreadSheetHTMLFormatTableViewWriter::WriteRow(int32_t ARowIndex,
                                                       const TdxSpreadSheetTableRows::TRowEntry* ARow) {
  // By index: a row of a hidden or resized range has its run's size and no item.
  FCurrentRowSize = View()->Rows().GetItemSize(ARowIndex);
  WriteRowHeader();
  TdxSpreadSheetCustomTextFormatTableViewWriter::WriteRow(ARowIndex, ARow);
  WriteRowFooter();
}

// The last column reached by a merged area that starts in this row, or the column before the
// exported area if there is none. An area over columns 2 to 4 gives 4 even when the row holds no
// cell there. Areas that start in a higher row don't count, since their rowspan already fills
// these positions.
int32_t TdxSpreadSheetHTMLFormatTableViewWriter::RowEndBeyondCells(int32_t ARowIndex) const {
  int32_t end = Area().Left - 1;
  if (View()->MergedCells().Count() == 0) return end;
  const TRect row = cxRect(Area().Left, ARowIndex, Area().Right, ARowIndex);
  View()->MergedCells().EnumCells(row, [&](TdxSpreadSheetMergedCell* ACell) {
    if (ACell->Area().Top == ARowIndex) end = std::max(end, ACell->Area().Right);
  });
  return end;
}

void TdxSpreadSheetHTMLFormatTableViewWriter::WriteRowHeader() {
  StreamWriter().Write(u"<tr height=\"" + Px(FCurrentRowSize) + u"\">");
  StreamWriter().WriteLine();
}

void TdxSpreadSheetHTMLFormatTableViewWriter::WriteRowFooter() { StreamWriter().Write(u"</tr>"); }

// Returns the merged area for each of its positions, but sets ACovered for all except the top left
// one. Callers need both: the flag to leave out the td, and the area to know how far to skip.
TdxSpreadSheetMergedCell* TdxSpreadSheetHTMLFormatTableViewWriter::FindMergedCell(int32_t ARowIndex,
                                                                                  int32_t AColumnIndex,
                                                                                  bool& ACovered) const {
  ACovered = false;
  TdxSpreadSheetMergedCellList& merged = View()->MergedCells();
  if (merged.Count() == 0) return nullptr;
  TdxSpreadSheetMergedCell* cell = merged.FindCell(ARowIndex, AColumnIndex);
  if (cell == nullptr) return nullptr;
  ACovered = cell->Area().Top != ARowIndex || cell->Area().Left != AColumnIndex;
  return cell;
}

// Finds the class for a position from three styles: its own, the right neighbour's and the lower
// neighbour's. Shared edges are settled here on the right and bottom sides; left and top remain
// those of the own style. The style actually rendered may thus be a variant that no cell of the
// sheet uses.
String TdxSpreadSheetHTMLFormatTableViewWriter::GetCellClassName(int32_t ARowIndex, int32_t AColumnIndex,
                                                                 TdxSpreadSheetCell* ACell) {
  TdxSpreadSheetTableView* view = View();
  TdxSpreadSheetCellStyles& styles = SpreadSheet()->CellStyles();
  auto neighbourStyle = [&](int32_t ARow, int32_t AColumn) {
    // Beyond the last row or column of the sheet there is no cell to ask, so the default style
    // acts as the neighbour.
    if (ARow > dxSpreadSheetMaxRowIndex || AColumn > dxSpreadSheetMaxColumnIndex)
      return styles.DefaultStyle();
    return view->GetCellStyleHandle(ARow, AColumn, view->GetCell(ARow, AColumn));
  };
  TdxSpreadSheetCellStyleHandle* own = view->GetCellStyleHandle(ARowIndex, AColumnIndex, ACell);
  TdxSpreadSheetCellStyleHandle* right = neighbourStyle(ARowIndex, AColumnIndex + 1);
  TdxSpreadSheetCellStyleHandle* bottom = neighbourStyle(ARowIndex + 1, AColumnIndex);
  // The three addresses fully determine the result, so a large area with few styles does the
  // border work only once per combination.
  const TClassKey key{own, right, bottom};
  auto it = FClassCache.find(key);
  if (it != FClassCache.end()) return it->second.Name;

  // Works on a copy, since the original borders are shared by other cells with the same style.
  TdxSpreadSheetBordersHandle* borders = own->Borders()->Clone();
  for (auto [side, neighbour] :
       {std::pair{TcxBorder::bRight, right}, std::pair{TcxBorder::bBottom, bottom}}) {
    BS style;
    TColor color;
    GetPrevailingBorder(side, *own->Borders(), *neighbour->Borders(), style, color);
    // Filled cells show no grid lines between them.
    if (style == BS::sscbsDefault &&
        (IsFillColor(own->Brush()->BackgroundColor) || IsFillColor(neighbour->Brush()->BackgroundColor)))
      style = BS::sscbsNone;
    borders->BorderStyle[static_cast<size_t>(side)] = style;
    borders->BorderColor[static_cast<size_t>(side)] = color;
  }
  platform::CountedHandle<TdxSpreadSheetBordersHandle> shared(styles.Borders().AddBorders(borders));
  platform::CountedHandle<TdxSpreadSheetCellStyleHandle> temporary;
  // AddBorders can return the handle that the own style already uses, when settling the edges
  // changed nothing. Then the own style serves as it is and no variant is added.
  if (shared.Get() == own->Borders()) {
    temporary.Reset(own);
  } else {
    TdxSpreadSheetCellStyleHandle* clone = own->Clone();
    clone->SetBorders(shared.Get());
    temporary.Reset(styles.AddStyle(clone));
  }
  // The entry holds all three styles for as long as the cache refers to their addresses; without
  // that, a freed style's address could be reused and match a stale key.
  TClassEntry entry;
  entry.Own.Reset(own);
  entry.Right.Reset(right);
  entry.Bottom.Reset(bottom);
  entry.Name = Writer().GetCellStyleClassName(temporary.Get());
  return FClassCache.emplace(key, std::move(entry)).first->second.Name;
}

// Writes one complete td. ACell may be null for a blank position. For a merged area only the top
// left position writes anything, with spans for the rest: columns 2 to 4 over rows 5 and 6 give
// colspan 3 and rowspan 2.
void TdxSpreadSheetHTMLFormatTableViewWriter::WriteCell(int32_t ARowIndex, int32_t AColumnIndex,
                                                        TdxSpreadSheetCell* ACell) {
  bool covered = false;
  TdxSpreadSheetMergedCell* merged = FindMergedCell(ARowIndex, AColumnIndex, covered);
  if (covered) return;
  TdxSpreadSheetStreamWriter& w = StreamWriter();
  w.Write(u"<td class=\"" + GetCellClassName(ARowIndex, AColumnIndex, ACell) + u"\"");
  const TRect area =
      merged != nullptr ? merged->Area() : cxRect(AColumnIndex, ARowIndex, AColumnIndex, ARowIndex);
  if (area.Right > area.Left)
    w.Write(u" colspan=\"" + platform::IntToStr(area.Right - area.Left + 1) + u"\"");
  if (area.Bottom > area.Top)
    w.Write(u" rowspan=\"" + platform::IntToStr(area.Bottom - area.Top + 1) + u"\"");
  TdxSpreadSheetCellStyleHandle* style = View()->GetCellStyleHandle(ARowIndex, AColumnIndex, ACell);
  // General alignment puts numbers on the right, which depends on the value and not on the style.
  // It is written inline because text cells share the same class.
  if (ACell != nullptr && style->AlignHorz() == TdxSpreadSheetDataAlignHorz::ssahGeneral &&
      ACell->IsNumericValue(false))
    w.Write(u" style=\"text-align: right;\"");
  w.Write(u">");
  TdxSpreadSheetHyperlink* link = FindHyperlink(ARowIndex, AColumnIndex);
  // Blank cells without a link get no inner div. The test also guarantees what WriteCellContent
  // needs: either a cell or a link.
  if ((ACell != nullptr && !ACell->IsEmpty()) || link != nullptr) {
    w.Write(u"<div class=\"cell\"");
    const int32_t indent = style->AlignHorzIndent();
    const bool tall = area.Bottom > area.Top;
    if (indent >= 1 || !tall) {
      String declarations;
      using AH = TdxSpreadSheetDataAlignHorz;
      const AH horz = style->AlignHorz();
      if (indent > 0 && (horz == AH::ssahLeft || horz == AH::ssahDistributed))
        declarations += u"padding-left: " + Px(indent) + u"; ";
      if (indent > 0 && (horz == AH::ssahRight || horz == AH::ssahDistributed))
        declarations += u"padding-right: " + Px(indent) + u"; ";
      // A single-row cell is limited to its row's height so that long text can't make the row
      // taller. A cell spanning several rows gets no such limit, as FCurrentRowSize covers just
      // its first row.
      if (!tall) declarations += u"max-height: " + Px(FCurrentRowSize) + u"; ";
      w.Write(u" style=\"" + declarations + u"\"");
    }
    w.Write(u">");
    const bool wrap = style->States().Contains(TdxSpreadSheetCellState::csWordWrap);
    if (!wrap) w.Write(u"<nobr>");
    WriteCellContent(ACell, link);
    if (!wrap) w.Write(u"</nobr>");
    w.Write(u"</div>");
  }
  w.Write(u"</td>");
  w.WriteLine();
}

// Lists in ascending order the columns at which the column style differs from that of the column
// before, computed once per table. With a styled A on columns 2 and 3 and a plain item on column
// 6, the list is 2 and 4: column 4 is where the gap without items returns to the plain style.
const std::vector<int32_t>& TdxSpreadSheetHTMLFormatTableViewWriter::ColumnStyleChanges() {
  if (FColumnStyleChangesKnown) return FColumnStyleChanges;
  FColumnStyleChangesKnown = true;
  TdxSpreadSheetCellStyleHandle* plain = SpreadSheet()->CellStyles().DefaultStyle();
  int64_t previous = -1;
  TdxSpreadSheetCellStyleHandle* previousStyle = plain;
  for (TdxSpreadSheetTableItem* column : View()->Columns().ExistingItemsIn(0, dxSpreadSheetMaxColumnIndex)) {
    const int64_t index = column->Index();
    // Columns without items between two items are plain.
    if (index > previous + 1 && previousStyle != plain) {
      FColumnStyleChanges.push_back(static_cast<int32_t>(previous + 1));
      previousStyle = plain;
    }
    if (column->StyleHandle() != previousStyle) FColumnStyleChanges.push_back(static_cast<int32_t>(index));
    previous = index;
    previousStyle = column->StyleHandle();
  }
  // The columns after the last item are plain too, so a styled last item needs one more change
  // behind it.
  if (previous < dxSpreadSheetMaxColumnIndex && previousStyle != plain)
    FColumnStyleChanges.push_back(static_cast<int32_t>(previous + 1));
  return FColumnStyleChanges;
}

// Writes a stretch of positions without cells, joining neighbours of equal class into one td with
// a colspan. The class is looked up once for each marked column and once for each stretch between
// marks, not for each column.
void TdxSpreadSheetHTMLFormatTableViewWriter::WriteBlankCells(int32_t ARowIndex, int32_t AFirstColumn,
                                                              int32_t ALastColumn) {
  // The columns whose class may differ from the others': a column whose style differs from the
  // one before it (its own style) and that one (its right neighbour), one above a cell of the
  // next row (its lower neighbour), a merged area, a link, and the run's ends. The positions
  // between two of them share their own, right and lower styles, so the class is found once per
  // stretch.
  std::vector<int32_t> marks{AFirstColumn, ALastColumn};
  auto mark = [&](int64_t AColumn) {
    if (AColumn >= AFirstColumn && AColumn <= ALastColumn) marks.push_back(static_cast<int32_t>(AColumn));
  };
  const std::vector<int32_t>& changes = ColumnStyleChanges();
  // Goes one column past the run, since a change there affects the right neighbour of the last
  // column. The mark helper drops positions outside the run.
  for (auto it = std::lower_bound(changes.begin(), changes.end(), AFirstColumn);
       it != changes.end() && *it <= int64_t{ALastColumn} + 1; ++it) {
    mark(int64_t{*it} - 1);
    mark(*it);
  }
  if (const TdxSpreadSheetTableRows::TRowEntry* next = NextRow()) {
    int32_t low = 0;
    int32_t high = next->CellCount();
    // Binary search for the first cell of the next row at or after AFirstColumn; it depends on the
    // row's cells being in column order.
    while (low < high) {
      const int32_t middle = low + (high - low) / 2;
      if (next->Cell(middle)->ColumnIndex() < AFirstColumn)
        low = middle + 1;
      else
        high = middle;
    }
    for (int32_t i = low; i < next->CellCount() && next->Cell(i)->ColumnIndex() <= ALastColumn; ++i)
      mark(next->Cell(i)->ColumnIndex());
  }
  const TRect run = cxRect(AFirstColumn, ARowIndex, ALastColumn, ARowIndex);
  View()->MergedCells().EnumCells(run, [&](TdxSpreadSheetMergedCell* ACell) { mark(ACell->Area().Left); });
  for (auto it = FHyperlinkCells.lower_bound({ARowIndex, AFirstColumn});
       it != FHyperlinkCells.end() && it->first.first == ARowIndex && it->first.second <= ALastColumn; ++it)
    mark(it->first.second);
  std::sort(marks.begin(), marks.end());
  marks.erase(std::unique(marks.begin(), marks.end()), marks.end());

  TdxSpreadSheetStreamWriter& w = StreamWriter();
  String spanClass;
  int64_t span = 0;
  auto endSpan = [&] {
    if (span == 0) return;
    w.Write(u"<td class=\"" + spanClass + u"\"");
    if (span > 1) w.Write(u" colspan=\"" + platform::IntToStr(span) + u"\"");
    w.Write(u"></td>");
    w.WriteLine();
    span = 0;
  };
  int32_t column = AFirstColumn;
  while (column <= ALastColumn) {
    // A marked column stands alone; the last column is always marked.
    const auto at = std::lower_bound(marks.begin(), marks.end(), column);
    // With marks 3, 6, 7 and 10, column 3 stands alone, 4 and 5 form one stretch, 6 and 7 stand
    // alone, 8 and 9 form the next stretch and 10 closes the run. Because the last column is
    // marked, the search always finds a mark.
    const int32_t stretchEnd = *at == column ? column : *at - 1;
    bool covered = false;
    TdxSpreadSheetMergedCell* merged = FindMergedCell(ARowIndex, column, covered);
    if (merged != nullptr || FindHyperlink(ARowIndex, column) != nullptr) {
      // The pending span has to be written first, or the merged or linked cell would appear before
      // the blanks to its left.
      endSpan();
      if (!covered) WriteCell(ARowIndex, column, nullptr);
      // Jumps behind the merged area but not beyond the run. If the area began in a higher row,
      // nothing is written for it and its columns are just passed over.
      column =
          merged != nullptr ? std::min(std::max(merged->Area().Right, column), ALastColumn) + 1 : column + 1;
      continue;
    }
    const String className = GetCellClassName(ARowIndex, column, nullptr);
    if (span > 0 && className != spanClass) endSpan();
    spanClass = className;
    // Stretches of equal class add up even across marks, so a mark costs one extra lookup but does
    // not force a separate td.
    span += int64_t{stretchEnd} - column + 1;
    column = stretchEnd + 1;
  }
  endSpan();
}

// A link takes precedence over the cell's own text. Otherwise rich strings go to
// WriteFormattedText, and other values use their display text.
void TdxSpreadSheetHTMLFormatTableViewWriter::WriteCellContent(TdxSpreadSheetCell* ACell,
                                                               TdxSpreadSheetHyperlink* AHyperlink) {
  TdxSpreadSheetStreamWriter& w = StreamWriter();
  if (AHyperlink != nullptr) {
    w.Write(WrapInHyperlink(AHyperlink, String()));
    return;
  }
  if (ACell->DataType() == TdxSpreadSheetCellDataType::cdtString) {
    TdxSpreadSheetSharedString* text = ACell->AsSharedString();
    // Kind 1 identifies the string with formatting runs, and the static cast below depends on that
    // test.
    if (text != nullptr && text->GetStringKind() == 1) {
      WriteFormattedText(static_cast<const TdxSpreadSheetFormattedSharedString&>(*text));
      return;
    }
  }
  w.Write(EncodeHTMLText(ACell->TransientDisplayText()));
}

// Writes the text before the first run without a span, so that it keeps the cell's font, then one
// span per run. For "Hello world" with runs starting at 1 and 7, the pieces are 0 to 6 and 6 to
// 11. Each piece is encoded separately, so the blank after Hello becomes a non-breaking one.
void TdxSpreadSheetHTMLFormatTableViewWriter::WriteFormattedText(
    const TdxSpreadSheetFormattedSharedString& AString) {
  TdxSpreadSheetStreamWriter& w = StreamWriter();
  const String& text = AString.Value();
  const auto& runs = AString.Runs();
  const auto length = static_cast<int64_t>(text.size());
  // Run starts count from 1; a start outside the text is clamped to it.
  auto startOf = [&](int32_t AIndex) {
    return std::clamp<int64_t>(int64_t{runs.Items(AIndex).StartIndex()} - 1, 0, length);
  };
  // Without any runs the first piece is the whole text and the loop does nothing.
  const int64_t first = runs.Count() > 0 ? startOf(0) : length;
  w.Write(EncodeHTMLText(StringView(text).substr(0, static_cast<size_t>(first))));
  for (int32_t i = 0; i < runs.Count(); ++i) {
    const int64_t start = startOf(i);
    // A run lasts until the next one starts, and the last until the end of the text. A next start
    // that lies before this one gives an empty run, which is skipped.
    const int64_t end = i + 1 < runs.Count() ? std::max(start, startOf(i + 1)) : length;
    if (end <= start) continue;
    TdxSpreadSheetFontHandle* font = runs.Items(i).FontHandle();
    // A run without a font falls back to the workbook's default font, not to the cell's.
    if (font == nullptr) font = SpreadSheet()->CellStyles().Fonts().DefaultFont();
    w.Write(u"<span class=\"" + Writer().GetFontStyleClassName(font) + u"\">");
    w.Write(EncodeHTMLText(
        StringView(text).substr(static_cast<size_t>(start), static_cast<size_t>(end - start))));
    w.Write(u"</span>");
  }
}

// AText has to be encoded already, as it goes into the markup unchanged; when empty, the link's
// display text is encoded and used. A null link or a reference returns AText itself. A target
// refused by dxSpreadSheetIsExportableLinkTarget still shows its text, but without an anchor.
String TdxSpreadSheetHTMLFormatTableViewWriter::WrapInHyperlink(TdxSpreadSheetHyperlink* AHyperlink,
                                                                const String& AText) const {
  if (AHyperlink == nullptr || AHyperlink->ValueType() == TdxSpreadSheetHyperlinkValueType::hvtReference)
    return AText;
  const String text = AText.empty() ? EncodeHTMLText(AHyperlink->DisplayText()) : AText;
  const String value = AHyperlink->Value();
  if (!dxSpreadSheetIsExportableLinkTarget(value)) return text;
  // An assigned screen tip is used even if it is empty; otherwise the default tip is formatted
  // with the link's value.
  const String title =
      AHyperlink->AssignedValues().Contains(TdxSpreadSheetHyperlinkAssignedValue::havScreenTip)
          ? AHyperlink->ScreenTip()
          : platform::Format(HtmlText(sdxDefaultHyperlinkShortScreenTip), {value});
  return u"<a href=\"" + EncodeHTMLAttribute(value) + u"\" target=\"_blank\" title=\"" +
         EncodeHTMLText(title) + u"\">" + text + u"</a>";
}

// Formats

String TdxSpreadSheetHTMLFormat::GetDescription() const { return HtmlText(sdxHTMLFormatDescription); }

// Gives out the address of a factory function rather than a writer, so that a new writer can be
// made for a given spreadsheet and stream.
TdxSpreadSheetCustomWriterClass TdxSpreadSheetHTMLFormat::GetWriter() const {
  return &dxSpreadSheetWriterFactory<TdxSpreadSheetHTMLFormatWriter>;
}
