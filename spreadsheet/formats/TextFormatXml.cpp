/*
 * Turns the active sheet into an XML document of LINE and CELL elements, with the cell styles
 * listed ahead of them under STYLES. The base's WriteData runs header, content and footer in that
 * order. The header leaves a place for the styles, because which styles are needed only shows
 * while the cells are written. The table-view writer emits one element per position, and the
 * document writer gives each style an id and writes its STYLE element on first use. A save to a
 * file also puts an XSL style sheet beside the document, whose templates depend on the element
 * names, attribute names and values written here.
 */
#include "spreadsheet/formats/TextFormatXml.h"

#include <algorithm>
#include <string>

#include "platform/core/Stream.h"
#include "platform/text/CodePages.h"
#include "spreadsheet/formats/FormatTexts.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/TableItems.h"

namespace {

using BS = TdxSpreadSheetCellBorderStyle;
using AH = TdxSpreadSheetDataAlignHorz;

// Border width in pixels, indexed by the numeric value of the border style, so the entries must
// stay in the order of that enumeration and cover all of it.
constexpr int32_t CXmlBorderWidth[] = {1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 0};
// Indexed by the numeric value of TcxBorder: left, up, right, down. The style sheet has one
// template for each of these names, so a renamed element would lose its border in the browser.
constexpr const char16_t* CXmlBorderNames[] = {u"BORDER_LEFT", u"BORDER_UP", u"BORDER_RIGHT", u"BORDER_DOWN"};

// The range "(" to ";" takes in the digits, but leaves out the quotes, "&", "<" and ">", which
// would break markup. Tabs and line breaks are not plain either: written literally in an
// attribute, an XML parser would turn them into blanks.
bool IsPlainXmlChar(Char c) {
  return c == u' ' || c == u'!' || (c >= u'(' && c <= u';') || (c >= u'A' && c <= u'Z') ||
         (c >= u'a' && c <= u'z') || c == u'_';
}

bool IsXmlChar(uint32_t ACode) {
  return ACode == 0x9 || ACode == 0xA || ACode == 0xD || (ACode >= 0x20 && ACode <= 0xD7FF) ||
         (ACode >= 0xE000 && ACode <= 0xFFFD) || (ACode >= 0x10000 && ACode <= 0x10FFFF);
}

// Alignments other than centre and right, the general one among them, come out as "Left"; a caller
// that wants numbers at the right must settle that first, as WriteCell does.
const char16_t* AlignText(AH AAlign) {
  switch (AAlign) {
    case AH::ssahCenter:
      return u"Center";
    case AH::ssahRight:
      return u"Right";
    default:
      return u"Left";
  }
}

// The capitalised spelling matters: the style sheet compares with 'True' exactly.
String Bool(bool AValue) { return AValue ? u"True" : u"False"; }

// AValue goes between the quotes as it is, so a free text such as a font name must pass through
// EncodeXMLText first. Numbers, colours and fixed words need no encoding.
String Attr(const char16_t* AName, const String& AValue) {
  return String(u" ") + AName + u"=\"" + AValue + u"\"";
}

// The document a browser turns into a table; the style rules come from the STYLE elements.
constexpr const char* CXslText = R"(<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="UTF-8"/>
<xsl:template match="/"><xsl:apply-templates select="CACHE"/></xsl:template>
<xsl:template match="CACHE">
<html><head><xsl:apply-templates select="TITLE"/><xsl:apply-templates select="STYLES"/></head>
<body><xsl:apply-templates select="LINES"/></body></html>
</xsl:template>
<xsl:template match="TITLE"><title><xsl:value-of select="."/></title></xsl:template>
<xsl:template match="STYLES"><style type="text/css">table td { overflow: hidden; padding: 0px;}
<xsl:apply-templates select="STYLE"/></style></xsl:template>
<xsl:template match="STYLE">.Style<xsl:value-of select="@Id"/> { border-style: solid; padding: <xsl:value-of select="@CellPadding"/>px; font-family: <xsl:value-of select="@FontName"/>; mso-font-charset: <xsl:value-of select="@FontCharset"/>; font-size: <xsl:value-of select="@FontSize"/>pt; color: <xsl:value-of select="@FontColor"/>; background-color: <xsl:value-of select="@BrushBkColor"/>;<xsl:if test="@Bold='True'"> font-weight: bold;</xsl:if><xsl:if test="@Italic='True'"> font-style: italic;</xsl:if><xsl:if test="@Underline='True'"> text-decoration: underline;</xsl:if><xsl:if test="@StrikeOut='True'"> text-decoration: line-through;</xsl:if><xsl:apply-templates select="BORDER_LEFT|BORDER_UP|BORDER_RIGHT|BORDER_DOWN"/> }
</xsl:template>
<xsl:template match="BORDER_LEFT"> border-left-width: <xsl:value-of select="@Width"/>px; border-left-color: <xsl:value-of select="@Color"/>;</xsl:template>
<xsl:template match="BORDER_UP"> border-top-width: <xsl:value-of select="@Width"/>px; border-top-color: <xsl:value-of select="@Color"/>;</xsl:template>
<xsl:template match="BORDER_RIGHT"> border-right-width: <xsl:value-of select="@Width"/>px; border-right-color: <xsl:value-of select="@Color"/>;</xsl:template>
<xsl:template match="BORDER_DOWN"> border-bottom-width: <xsl:value-of select="@Width"/>px; border-bottom-color: <xsl:value-of select="@Color"/>;</xsl:template>
<xsl:template match="LINES"><table border="0" cellspacing="0" style="border-collapse: collapse"><xsl:apply-templates select="LINE"/></table></xsl:template>
<xsl:template match="LINE"><tr height="{@Height}"><xsl:apply-templates select="CELL"/></tr></xsl:template>
<xsl:template match="CELL"><td nowrap="" width="{@Width}" height="{../@Height}" align="{@Align}" colspan="{@ColSpan}" rowspan="{@RowSpan}" class="Style{@StyleClass}"><xsl:choose><xsl:when test="LINES"><xsl:apply-templates select="LINES"/></xsl:when><xsl:when test="IMAGE"><xsl:apply-templates select="IMAGE"/></xsl:when><xsl:otherwise><xsl:value-of select="."/></xsl:otherwise></xsl:choose></td></xsl:template>
<xsl:template match="IMAGE"><img src="{@Src}"><xsl:value-of select="."/></img></xsl:template>
</xsl:stylesheet>
)";

}  // namespace

// One character that is not plain switches the whole text to references: "A&B" becomes
// "&#65;&#38;&#66;", while "A-B" is returned unchanged. An empty text counts as plain.
String EncodeXMLText(StringView AText) {
  bool plain = true;
  for (Char c : AText)
    if (!IsPlainXmlChar(c)) {
      plain = false;
      break;
    }
  if (plain) return String(AText);
  String result;
  result.reserve(AText.size() * 6);
  for (size_t i = 0; i < AText.size(); ++i) {
    uint32_t code = AText[i];
    // A surrogate pair is joined before the validity test, since each half alone would fail it and
    // be dropped. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as
    // "&#128512;". The extra step of i skips the second half.
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < AText.size() && AText[i + 1] >= 0xDC00 &&
        AText[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (AText[i + 1] - 0xDC00);
      ++i;
    }
    if (!IsXmlChar(code)) continue;
    result += u"&#" + platform::IntToStr(code) + u";";
  }
  return result;
}

String TdxSpreadSheetXMLFormatWriter::ColorToXMLColor(TColor AColor) {
  // This test comes first because clNone is a marker, not a mixture of red, green and blue.
  if (AColor == clNone) return u"rgb(255,255,255)";
  // Red sits in the lowest byte and blue in the third: 0x00FF8040 gives "rgb(64,128,255)". The top
  // byte is ignored.
  const uint32_t c = static_cast<uint32_t>(AColor);
  return u"rgb(" + platform::IntToStr(c & 0xFF) + u"," + platform::IntToStr((c >> 8) & 0xFF) + u"," +
         platform::IntToStr((c >> 16) & 0xFF) + u")";
}

std::unique_ptr<TdxSpreadSheetCustomTextFormatTableViewWriter>
TdxSpreadSheetXMLFormatWriter::CreateTableViewWriter(TdxSpreadSheetTableView* AView, const TRect& AArea) {
  return std::make_unique<TdxSpreadSheetXMLFormatTableViewWriter>(this, AView, AArea);
}

void TdxSpreadSheetXMLFormatWriter::WriteDocumentHeader() {
  TdxSpreadSheetStreamWriter& w = *StreamWriter();
  w.Write(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  w.WriteLine();
  if (!TargetFileName().empty()) {
    String name = TargetFileName();
    const size_t slash = name.find_last_of(u"/\\");
    const size_t dot = name.rfind(u'.');
    // A dot counts as the start of an extension only inside the last path part and not as its
    // first character. "out/report.xml" becomes "out/report.xsl", "dir.v2/report" becomes
    // "dir.v2/report.xsl", and "out/.xml" keeps its name and becomes "out/.xml.xsl".
    if (dot != String::npos && (slash == String::npos || dot > slash + 1)) name.resize(dot);
    name += u".xsl";
    WriteXSLFile(name);
    // The instruction names the style sheet beside the document, not where the writer found it.
    const String href = slash == String::npos ? name : name.substr(slash + 1);
    w.Write(u"<?xml-stylesheet type=\"text/xsl\" href=\"" + EncodeXMLText(href) + u"\"?>");
    w.WriteLine();
  }
  TdxSpreadSheetTableView* view = SpreadSheet()->ActiveSheetAsTable();
  w.Write(u"<CACHE>");
  w.WriteLine();
  w.Write(u"<TITLE>" + EncodeXMLText(view != nullptr ? view->Caption() : String()) + u"</TITLE>");
  w.WriteLine();
  w.Write(u"<STYLES>");
  w.WriteLine();
  // The call must stay between the two STYLES tags: the style sheet looks for STYLE elements only
  // there, and they are produced later, through StylesWriter, while the cells are written.
  MarkStylesPosition();
  w.Write(u"</STYLES>");
  w.WriteLine();
}

void TdxSpreadSheetXMLFormatWriter::WriteDocumentFooter() {
  StreamWriter()->Write(u"</CACHE>");
  StreamWriter()->WriteLine();
}

void TdxSpreadSheetXMLFormatWriter::WriteXSLFile(const String& AFileName) {
  platform::SafeFileWriter file(AFileName);
  TdxSpreadSheetStreamWriter writer(file.Stream(), true, platform::text::CP_UTF8);
  writer.Write(platform::FromUtf8(CXslText));
  // The writer still holds bytes in its buffer and is destroyed only after Commit, so without this
  // Flush the end of the style sheet would not be in the stream when the file is committed. An
  // exception before Commit leaves the function without committing.
  writer.Flush();
  file.Commit();
}

// Returns the id of a style and, the first time it is asked for, writes its STYLE element. Ids are
// the map's size before the insertion, hence 0, 1, 2 and so on; the style sheet builds the class
// names "Style0", "Style1" from them.
String TdxSpreadSheetXMLFormatWriter::GetCellStyleClassName(TdxSpreadSheetCellStyleHandle* AStyle) {
  auto it = FStyleMap.find(AStyle);
  if (it != FStyleMap.end()) return it->second.second;
  const String id = platform::IntToStr(static_cast<int64_t>(FStyleMap.size()));
  const TdxSpreadSheetFontHandle& font = *AStyle->Font();
  const TdxSpreadSheetBrushHandle& brush = *AStyle->Brush();
  // Both markers are replaced here because ColorToXMLColor would turn clNone into white, which is
  // right for a background but not for text.
  auto textColor = [this](TColor AColor) {
    return AColor == clNone || AColor == clDefault ? ContentTextColor() : AColor;
  };
  String tag = u"<STYLE" + Attr(u"Id", id) + Attr(u"AlignText", AlignText(AStyle->AlignHorz())) +
               Attr(u"FontName", EncodeXMLText(font.Name)) +
               Attr(u"FontCharset", platform::IntToStr(font.Charset)) +
               Attr(u"Bold", Bool(font.Style.Contains(TFontStyle::fsBold))) +
               Attr(u"Italic", Bool(font.Style.Contains(TFontStyle::fsItalic))) +
               Attr(u"Underline", Bool(font.Style.Contains(TFontStyle::fsUnderline))) +
               Attr(u"StrikeOut", Bool(font.Style.Contains(TFontStyle::fsStrikeOut))) +
               Attr(u"FontColor", ColorToXMLColor(textColor(font.Color))) +
               Attr(u"FontSize", platform::IntToStr(font.Size));
  // Other fills get no brush attributes. For a solid one, only clDefault is replaced by the
  // content colour; a clNone background passes through and becomes white.
  if (brush.Style == TdxSpreadSheetCellFillStyle::sscfsSolid) {
    tag +=
        Attr(u"BrushStyle", u"Solid") +
        Attr(u"BrushBkColor",
             ColorToXMLColor(brush.BackgroundColor == clDefault ? ContentColor() : brush.BackgroundColor)) +
        Attr(u"BrushFgColor", ColorToXMLColor(textColor(brush.ForegroundColor)));
  }
  TdxSpreadSheetStreamWriter& w = StylesWriter();
  w.Write(tag + u">");
  w.WriteLine();
  const TColor grid = GridLineColor();
  const TdxSpreadSheetBordersHandle& borders = *AStyle->Borders();
  for (TcxBorder side : dxAllBorders) {
    const auto i = static_cast<size_t>(side);
    TColor color = borders.BorderColor[i];
    // The default is resolved before the width is chosen, so a grid line colour of clNone also
    // gives a width of 0.
    if (color == clDefault) color = grid;
    const int32_t width = color == clNone ? 0 : CXmlBorderWidth[static_cast<size_t>(borders.BorderStyle[i])];
    w.Write(u"<" + String(CXmlBorderNames[i]) + Attr(u"IsDefault", u"False") +
            Attr(u"Color", ColorToXMLColor(color)) + Attr(u"Width", platform::IntToStr(width)) + u"/>");
    w.WriteLine();
  }
  w.Write(u"</STYLE>");
  w.WriteLine();
  // The map's key is a bare pointer. The counted handle stored with it keeps the style alive, so
  // its address cannot pass to another style and bring back the wrong id.
  FStyleMap.emplace(AStyle,
                    std::make_pair(platform::CountedHandle<TdxSpreadSheetCellStyleHandle>(AStyle), id));
  return id;
}

// Table-view writer

void TdxSpreadSheetXMLFormatTableViewWriter::WriteTableHeader() {
  // Right and Bottom are zero-based sheet positions, so the counts run from A1 rather than from
  // the area's own corner: an area ending at D5 gives ColCount 4 and RowCount 5.
  StreamWriter().Write(u"<LINES" + Attr(u"ColCount", platform::IntToStr(Area().Right + 1)) +
                       Attr(u"RowCount", platform::IntToStr(Area().Bottom + 1)) + u">");
  StreamWriter().WriteLine();
}

void TdxSpreadSheetXMLFormatTableViewWriter::WriteTableFooter() {
  // Ends the line of the last row, after which the walk writes no line break.
  StreamWriter().WriteLine();
  StreamWriter().Write(u"</LINES>");
  StreamWriter().WriteLine();
}

void TdxSpreadSheetXMLFormatTableViewWriter::WriteRowHeader() {
  StreamWriter().Write(u"<LINE" + Attr(u"Height", platform::IntToStr(FCurrentRowSize)) + u">");
  StreamWriter().WriteLine();
}

// No line break here: the base walk puts one between rows.
void TdxSpreadSheetXMLFormatTableViewWriter::WriteRowFooter() { StreamWriter().Write(u"</LINE>"); }

void TdxSpreadSheetXMLFormatTableViewWriter::WriteCell(int32_t ARowIndex, int32_t AColumnIndex,
                                                       TdxSpreadSheetCell* ACell) {
  bool covered = false;
  TdxSpreadSheetMergedCell* merged = FindMergedCell(ARowIndex, AColumnIndex, covered);
  // A position inside a merged area other than its top-left writes nothing, as the spans of the
  // top-left element already cover it. LeastSize counts on this.
  if (covered) return;
  String tag = u"<CELL" + Attr(u"StyleClass", GetCellClassName(ARowIndex, AColumnIndex, ACell)) +
               Attr(u"Width", platform::IntToStr(View()->Columns().GetItemSize(AColumnIndex)));
  if (ACell != nullptr) {
    AH align = View()->GetCellStyleHandle(ARowIndex, AColumnIndex, ACell)->AlignHorz();
    // The number test formats the value for this call alone: a display value kept in every cell
    // grows the open workbook by the size of its texts.
    if (align == AH::ssahGeneral && ACell->IsNumericValue(false)) align = AH::ssahRight;
    tag += Attr(u"Align", AlignText(align));
  }
  if (merged != nullptr) {
    const TRect& area = merged->Area();
    // A span is written only when it is more than one: an area over B2:D3 gives ColSpan 3 and
    // RowSpan 2, an area within a single row gives no RowSpan.
    if (area.Right > area.Left) tag += Attr(u"ColSpan", platform::IntToStr(area.Right - area.Left + 1));
    if (area.Bottom > area.Top) tag += Attr(u"RowSpan", platform::IntToStr(area.Bottom - area.Top + 1));
  }
  TdxSpreadSheetStreamWriter& w = StreamWriter();
  w.Write(tag + u">");
  if (ACell != nullptr) w.Write(EncodeXMLText(ACell->TransientDisplayText()));
  w.Write(u"</CELL>");
  w.WriteLine();
}

// Format

void TdxSpreadSheetXMLFormatTableViewWriter::WriteBlankCells(int32_t ARowIndex, int32_t AFirstColumn,
                                                             int32_t ALastColumn) {
  // The qualified call bypasses the HTML writer's version and hands each position to WriteCell.
  // LeastSize relies on this: if a run became one element, its estimate could exceed the real size
  // and refuse a text that fits.
  TdxSpreadSheetCustomTextFormatTableViewWriter::WriteBlankCells(ARowIndex, AFirstColumn, ALastColumn);
}

int64_t TdxSpreadSheetXMLFormatTableViewWriter::LeastSize(int64_t APositions, int64_t /*ARows*/) const {
  int64_t covered = 0;
  View()->MergedCells().EnumCells([&](TdxSpreadSheetMergedCell* ACell) {
    const TRect& area = ACell->Area();
    // Each merged area still writes its top-left element, hence the - 1: a 2 by 2 area takes away
    // 3 positions. The products are 64-bit because a whole-sheet area of 1,048,576 rows by 16,384
    // columns would overflow 32 bits.
    covered += (int64_t{area.Right} - area.Left + 1) * (int64_t{area.Bottom} - area.Top + 1) - 1;
  });
  // The shortest element possible, measured in the writer's own encoding because the bound is in
  // bytes: 38 in UTF-8. Real elements are longer, with a class id and a width between the quotes.
  const auto element =
      static_cast<int64_t>(platform::text::StringToBytes(StreamWriter().CodePage(),
                                                         u"<CELL StyleClass=\"\" Width=\"\"></CELL>\r\n")
                               .size());
  // Merged areas are counted over the whole sheet, also those outside the area written, so covered
  // can exceed APositions; the result then stops at 0. The estimate can thus be too low but not
  // too high. Ten positions with one 2 by 2 merged area give 7 * 38 = 266 bytes in UTF-8.
  return std::max<int64_t>(APositions - covered, 0) * element;
}

String TdxSpreadSheetXMLFormatWriter::GetFormatDescription() const {
  // Registration comes before the lookup on every call, so the text does not depend on another
  // part of the program having registered it.
  RegisterSpreadSheetFormatTexts();
  return platform::GetResourceString(sdxXMLFormatDescription);
}

String TdxSpreadSheetXMLFormat::GetDescription() const {
  RegisterSpreadSheetFormatTexts();
  return platform::GetResourceString(sdxXMLFormatDescription);
}

TdxSpreadSheetCustomWriterClass TdxSpreadSheetXMLFormat::GetWriter() const {
  // Gives the address of a factory function; no writer is created here.
  return &dxSpreadSheetWriterFactory<TdxSpreadSheetXMLFormatWriter>;
}
