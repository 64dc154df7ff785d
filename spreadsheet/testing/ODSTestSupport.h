#pragma once

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/DateTime.h"
#include "spreadsheet/formats/ODSFormat.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/model/SpreadSheetUtils.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

namespace odssupport {

inline constexpr const char* kNamespaces =
    R"( xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
    R"( xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
    R"( xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0")"
    R"( xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0")"
    R"( xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0")"
    R"( xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0")"
    R"( xmlns:config="urn:oasis:names:tc:opendocument:xmlns:config:1.0")"
    R"( xmlns:xlink="http://www.w3.org/1999/xlink")";

inline const TdxSpreadSheetCustomFormat* ODS() {
  dxSpreadSheetRegisterODSFormats();
  return dxSpreadSheetFormat<TdxSpreadSheetODSFormat>();
}

inline std::string StylesPart(const std::string& ACommon, const std::string& AAutomatic = {},
                              const std::string& AMaster = {}) {
  return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><office:document-styles)") + kNamespaces +
         "><office:styles>" + ACommon + "</office:styles><office:automatic-styles>" + AAutomatic +
         "</office:automatic-styles><office:master-styles>" + AMaster +
         "</office:master-styles></office:document-styles>";
}

inline std::string ContentPart(const std::string& AAutomatic, const std::string& ASpreadSheet) {
  return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content)") + kNamespaces +
         "><office:automatic-styles>" + AAutomatic +
         "</office:automatic-styles><office:body><office:spreadsheet>" + ASpreadSheet +
         "</office:spreadsheet></office:body></office:document-content>";
}

// A "settings.xml" whose first view holds the per-sheet entries and then the view's own items.
inline std::string SettingsPart(const std::string& ATables, const std::string& AViewItems) {
  return std::string(R"(<?xml version="1.0" encoding="UTF-8"?><office:document-settings)") + kNamespaces +
         R"(><office:settings><config:config-item-set config:name="ooo:view-settings">)"
         R"(<config:config-item-map-indexed config:name="Views"><config:config-item-map-entry>)"
         R"(<config:config-item-map-named config:name="Tables">)" +
         ATables + "</config:config-item-map-named>" + AViewItems +
         R"(</config:config-item-map-entry><config:config-item-map-entry><config:config-item )"
         R"(config:name="ActiveTable" config:type="string">Ignored</config:config-item>)"
         "</config:config-item-map-entry></config:config-item-map-indexed></config:config-item-set>"
         "</office:settings></office:document-settings>";
}

inline std::string Item(const std::string& AName, const std::string& AValue) {
  return R"(<config:config-item config:name=")" + AName + R"(" config:type="int">)" + AValue +
         "</config:config-item>";
}

inline std::vector<uint8_t> Ods(const std::string& AContent, const std::string& AStyles = StylesPart(""),
                                const std::string& ASettings = {}) {
  std::vector<std::pair<std::string, std::string>> parts{
      {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
      {"styles.xml", AStyles},
      {"content.xml", AContent}};
  if (!ASettings.empty()) parts.emplace_back("settings.xml", ASettings);
  return xlsxtest::Package(parts);
}

inline void LoadOds(TdxSpreadSheet& ABook, const std::vector<uint8_t>& AData) {
  platform::MemoryStream stream(AData);
  ABook.LoadFromStream(stream, ODS());
}

// --- a small ODS emitter for tests ----------------------------------------------------------
// There is no ODS writer: workbooks built in tests are written with this, read back with the
// reader and compared model to model. It writes what the reader reads, the way producers do.
class TOdsEmitter {
 public:
  explicit TOdsEmitter(TdxSpreadSheet& ABook) : FBook(ABook) {}

  std::vector<uint8_t> Emit() {
    std::string body;
    if (FBook.OptionsView().ActualDateTimeSystem() == TdxSpreadSheetDateTimeSystem::dts1904)
      body +=
          R"(<table:calculation-settings><table:null-date table:date-value="1904-01-01"/></table:calculation-settings>)";
    std::string names;
    for (int32_t i = 0; i < FBook.SheetCount(); ++i) body += Table(*xlsxtest::Sheet(FBook, i));
    for (int32_t i = 0; i < FBook.DefinedNames().Count(); ++i) {
      TdxSpreadSheetDefinedName* name = FBook.DefinedNames().GetName(i);
      if (name->Scope() != nullptr) continue;
      names += R"(<table:named-expression table:name=")" + Xml(name->Caption()) +
               R"(" table:expression="of:)" + Xml(platform::FromUtf8(Formula(name->Reference()))) + R"("/>)";
    }
    body = "<table:named-expressions>" + names + "</table:named-expressions>" + body;
    std::string spreadsheet = "<office:spreadsheet";
    if (FBook.OptionsProtection().Protected() && !FBook.OptionsProtection().AllowChangeStructure())
      spreadsheet += R"( table:structure-protected="true")";
    const std::string content = ContentPart(FNumberStyles + FStyles, body);
    std::string withProtection = content;
    withProtection.replace(withProtection.find("<office:spreadsheet>"), 20, spreadsheet + ">");
    std::string views;
    for (int32_t i = 0; i < FBook.SheetCount(); ++i) views += ViewEntry(*xlsxtest::Sheet(FBook, i));
    const std::string items = Item("ActiveTable", xlsxtest::Utf8(FBook.ActiveSheet()->Caption()));
    return Ods(withProtection, StylesPart("", FPageLayouts, FMasterPages), SettingsPart(views, items));
  }

 private:
  static std::string Xml(const String& AText) {
    std::string result;
    for (char c : platform::ToUtf8(AText)) {
      if (c == '&')
        result += "&amp;";
      else if (c == '<')
        result += "&lt;";
      else if (c == '>')
        result += "&gt;";
      else if (c == '"')
        result += "&quot;";
      else
        result += c;
    }
    return result;
  }

  static std::string Color(TColor AColor) {
    char text[8];
    std::snprintf(text, sizeof(text), "#%02x%02x%02x", AColor & 0xFF, (AColor >> 8) & 0xFF,
                  (AColor >> 16) & 0xFF);
    return text;
  }

  // Numbers through to_chars: printf and to_string follow the process's locale, and the tests
  // also run under ru_RU, whose decimal comma no ODS file holds.
  static std::string Inches(double APixels) {
    char text[400];
    return std::string(
               text,
               std::to_chars(text, text + sizeof(text), APixels / 96, std::chars_format::fixed, 6).ptr) +
           "in";
  }

  // "=A1*2+'My Sheet'!$B$3:C4" as OpenFormula: references in brackets, ";" between arguments.
  static std::string Formula(const String& AText) {
    const std::string text = platform::ToUtf8(AText);
    static const std::regex reference(
        R"(((?:'[^']+'|[A-Za-z_][A-Za-z0-9_]*)!)?(\$?[A-Z]{1,3}\$?[0-9]+)(:(\$?[A-Z]{1,3}\$?[0-9]+))?)");
    std::string result = "=";
    std::string rest = text.substr(text.empty() || text[0] != '=' ? 0 : 1);
    std::smatch match;
    while (std::regex_search(rest, match, reference)) {
      std::string before = match.prefix().str();
      for (char& c : before)
        if (c == ',') c = ';';
      result += before + "[";
      if (match[1].matched) {
        std::string sheet = match[1].str();
        sheet.pop_back();
        result += "$" + sheet;
      }
      result += "." + match[2].str();
      if (match[3].matched) result += ":." + match[4].str();
      result += "]";
      rest = match.suffix().str();
    }
    for (char& c : rest)
      if (c == ',') c = ';';
    return result + rest;
  }

  // A format code as a number style: digits, date and time parts, literal texts.
  std::string NumberStyle(const String& ACode) {
    const std::string code = platform::ToUtf8(ACode);
    if (auto it = FNumberStyleNames.find(code); it != FNumberStyleNames.end()) return it->second;
    const std::string name = "N" + std::to_string(FNumberStyleNames.size() + 1);
    std::string children;
    bool date = false;
    for (size_t at = 0; at < code.size();) {
      auto run = [&](char C) {
        size_t n = 0;
        while (at + n < code.size() && code[at + n] == C) ++n;
        return n;
      };
      const char c = code[at];
      if (c == '0') {
        const size_t digits = run('0');
        at += digits;
        size_t decimals = 0;
        if (at + 1 < code.size() && code[at] == '.' && code[at + 1] == '0') {
          ++at;
          decimals = run('0');
          at += decimals;
        }
        children += R"(<number:number number:decimal-places=")" + std::to_string(decimals) +
                    R"(" number:min-integer-digits=")" + std::to_string(digits) + R"("/>)";
      } else if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 's') {
        const size_t n = run(c);
        at += n;
        date = true;
        const char* element = c == 'd'   ? "day"
                              : c == 'm' ? "month"
                              : c == 'y' ? "year"
                              : c == 'h' ? "hours"
                                         : "seconds";
        const bool isLong = n >= 2 && !(c == 'y' && n == 2);
        children += std::string("<number:") + element + (isLong ? R"( number:style="long")" : "") + "/>";
      } else {
        children += std::string("<number:text>") + c + "</number:text>";
        ++at;
      }
    }
    FNumberStyles += std::string(date ? "<number:date-style" : "<number:number-style") + R"( style:name=")" +
                     name + R"(">)" + children + (date ? "</number:date-style>" : "</number:number-style>");
    FNumberStyleNames[code] = name;
    return name;
  }

  static std::string TextProperties(const TdxSpreadSheetFontHandle& AFont) {
    std::string result = R"(<style:text-properties fo:font-family=")" + Xml(AFont.Name) +
                         R"(" fo:font-size=")" + std::to_string(AFont.Size) + R"(pt")";
    if (AFont.Color != clDefault) result += R"( fo:color=")" + Color(AFont.Color) + R"(")";
    result += std::string(R"( fo:font-weight=")") +
              (AFont.Style.Contains(TFontStyle::fsBold) ? "bold" : "normal") + R"(" fo:font-style=")" +
              (AFont.Style.Contains(TFontStyle::fsItalic) ? "italic" : "normal") +
              R"(" style:text-underline-style=")" +
              (AFont.Style.Contains(TFontStyle::fsUnderline) ? "solid" : "none") +
              R"(" style:text-line-through-style=")" +
              (AFont.Style.Contains(TFontStyle::fsStrikeOut) ? "solid" : "none") + R"("/>)";
    return result;
  }

  static std::string Border(TdxSpreadSheetCellBorderStyle AStyle, TColor AColor) {
    using B = TdxSpreadSheetCellBorderStyle;
    std::string words;
    switch (AStyle) {
      case B::sscbsThin:
        words = "0.74pt solid";
        break;
      case B::sscbsDotted:
        words = "0.74pt dotted";
        break;
      case B::sscbsDashed:
        words = "0.74pt dashed";
        break;
      case B::sscbsDouble:
        words = "2.5pt double";
        break;
      case B::sscbsMedium:
        words = "medium solid";
        break;
      case B::sscbsMediumDashed:
        words = "medium dashed";
        break;
      case B::sscbsMediumDashDotDot:
        words = "medium dotted";
        break;
      case B::sscbsThick:
        words = "thick solid";
        break;
      case B::sscbsNone:
        return "none";
      default:
        return {};
    }
    return AColor != clDefault ? words + " " + Color(AColor) : words;
  }

  std::string CellStyle(const TdxSpreadSheetCellStyleHandle* AStyle) {
    if (AStyle == nullptr || AStyle == FBook.CellStyles().DefaultStyle()) return {};
    if (auto it = FStyleNames.find(AStyle); it != FStyleNames.end()) return it->second;
    const std::string name = "ce" + std::to_string(FStyleNames.size() + 1);
    std::string style = R"(<style:style style:name=")" + name + R"(" style:family="table-cell")";
    const TdxSpreadSheetFormatHandle* format = AStyle->DataFormat();
    // Codes of sections, quotes or paddings (a currency format) are past what NumberStyle spells.
    if (format != nullptr && format != FBook.CellStyles().Formats().DefaultFormat() &&
        format->FormatCode().find_first_of(u"\";_[") == String::npos)
      style += R"( style:data-style-name=")" + NumberStyle(format->FormatCode()) + R"(")";
    style += "><style:table-cell-properties";
    if (AStyle->Brush() != nullptr && AStyle->Brush()->BackgroundColor != clDefault)
      style += R"( fo:background-color=")" + Color(AStyle->Brush()->BackgroundColor) + R"(")";
    const char* sides[] = {"left", "top", "right", "bottom"};
    for (int side = 0; side < 4; ++side)
      if (const std::string border =
              Border(AStyle->Borders()->BorderStyle[side], AStyle->Borders()->BorderColor[side]);
          !border.empty())
        style += std::string(" fo:border-") + sides[side] + R"(=")" + border + R"(")";
    const TdxSpreadSheetCellStates& states = AStyle->States();
    const bool locked = states.Contains(TdxSpreadSheetCellState::csLocked);
    const bool hidden = states.Contains(TdxSpreadSheetCellState::csHidden);
    style += std::string(R"( style:cell-protect=")") +
             (locked && hidden ? "hidden-and-protected"
              : locked         ? "protected"
              : hidden         ? "formula-hidden"
                               : "none") +
             R"(" fo:wrap-option=")" +
             (states.Contains(TdxSpreadSheetCellState::csWordWrap) ? "wrap" : "no-wrap") +
             R"(" style:shrink-to-fit=")" +
             (states.Contains(TdxSpreadSheetCellState::csShrinkToFit) ? "true" : "false") +
             R"(" style:vertical-align=")" +
             (AStyle->AlignVert() == TdxSpreadSheetDataAlignVert::ssavTop      ? "top"
              : AStyle->AlignVert() == TdxSpreadSheetDataAlignVert::ssavCenter ? "middle"
                                                                               : "bottom") +
             R"(" style:rotation-angle=")" + std::to_string(AStyle->Rotation()) + R"("/>)";
    style += TextProperties(*AStyle->Font());
    const char* align = nullptr;
    switch (AStyle->AlignHorz()) {
      case TdxSpreadSheetDataAlignHorz::ssahLeft:
        align = "start";
        break;
      case TdxSpreadSheetDataAlignHorz::ssahCenter:
        align = "center";
        break;
      case TdxSpreadSheetDataAlignHorz::ssahRight:
        align = "end";
        break;
      case TdxSpreadSheetDataAlignHorz::ssahJustify:
        align = "justify";
        break;
      default:
        break;
    }
    style += "<style:paragraph-properties";
    if (align != nullptr) style += std::string(R"( fo:text-align=")") + align + R"(")";
    style += R"( fo:margin-left=")" + Inches(AStyle->AlignHorzIndent()) + R"("/></style:style>)";
    FStyles += style;
    FStyleNames[AStyle] = name;
    return name;
  }

  std::string TextStyle(const TdxSpreadSheetFontHandle* AFont) {
    if (auto it = FTextStyleNames.find(AFont); it != FTextStyleNames.end()) return it->second;
    const std::string name = "T" + std::to_string(FTextStyleNames.size() + 1);
    FStyles += R"(<style:style style:name=")" + name + R"(" style:family="text">)" + TextProperties(*AFont) +
               "</style:style>";
    FTextStyleNames[AFont] = name;
    return name;
  }

  std::string ItemStyle(const char* AFamily, const char* AProperties, const char* ASize, int32_t APixels) {
    const std::string name = std::string(AFamily).substr(6, 2) + std::to_string(++FItemStyles);
    FStyles += R"(<style:style style:name=")" + name + R"(" style:family=")" + AFamily + R"("><style:)" +
               AProperties + " style:" + ASize + R"(=")" + Inches(APixels) + R"("/></style:style>)";
    return name;
  }

  std::string CellValue(TdxSpreadSheetCell& ACell) {
    using DT = TdxSpreadSheetCellDataType;
    char number[40];
    *std::to_chars(number, number + sizeof(number) - 1, ACell.AsFloat(), std::chars_format::general, 17).ptr =
        '\0';
    switch (ACell.DataType()) {
      case DT::cdtBoolean:
        return std::string(R"( office:value-type="boolean" office:boolean-value=")") +
               (ACell.AsBoolean() ? "true" : "false") + R"("/>)";
      case DT::cdtString: {
        auto* rich = dynamic_cast<TdxSpreadSheetFormattedSharedString*>(ACell.AsSharedString());
        const String text = ACell.AsString();
        if (rich == nullptr)
          return R"( office:value-type="string"><text:p>)" + Xml(text) + "</text:p></table:table-cell>";
        std::string paragraph;
        int32_t at = 0;
        for (int32_t i = 0; i <= rich->Runs().Count(); ++i) {
          const int32_t end = i < rich->Runs().Count() ? rich->Runs().Items(i).StartIndex() - 1
                                                       : static_cast<int32_t>(text.size());
          const TdxSpreadSheetFontHandle* font = i > 0 ? rich->Runs().Items(i - 1).FontHandle() : nullptr;
          const std::string part = Xml(text.substr(static_cast<size_t>(at), static_cast<size_t>(end - at)));
          paragraph += font != nullptr ? R"(<text:span text:style-name=")" + TextStyle(font) + R"(">)" +
                                             part + "</text:span>"
                                       : part;
          at = end;
        }
        return R"( office:value-type="string"><text:p>)" + paragraph + "</text:p></table:table-cell>";
      }
      case DT::cdtCurrency:
        return std::string(R"( office:value-type="currency" office:value=")") + number + R"("/>)";
      case DT::cdtDateTime: {
        const double serial = ValueToDateTime(FBook.OptionsView().ActualDateTimeSystem(), ACell.AsDateTime());
        const platform::CivilDate date = platform::CivilFromDateTime(serial);
        char text[32];
        std::snprintf(text, sizeof(text), "%04lld-%02d-%02d", static_cast<long long>(date.Year), date.Month,
                      date.Day);
        return std::string(R"( office:value-type="date" office:date-value=")") + text + R"("/>)";
      }
      case DT::cdtFormula: {
        TdxSpreadSheetFormula* formula = ACell.AsFormula();
        std::string result =
            R"( table:formula="of:)" + Xml(platform::FromUtf8(Formula(formula->AsText()))) + R"(")";
        if (formula->IsArrayFormula())
          result += R"( table:number-matrix-columns-spanned=")" +
                    std::to_string(formula->ArrayFormulaSize().cx) +
                    R"(" table:number-matrix-rows-spanned=")" +
                    std::to_string(formula->ArrayFormulaSize().cy) + R"(")";
        return result + R"( office:value-type="float" office:value=")" + number + R"("/>)";
      }
      default:
        return std::string(R"( office:value-type="float" office:value=")") + number + R"("/>)";
    }
  }

  std::string Table(TdxSpreadSheetTableView& AView) {
    std::string tableStyle = "ta" + std::to_string(AView.Index() + 1);
    FStyles += R"(<style:style style:name=")" + tableStyle +
               R"(" style:family="table" style:master-page-name="mp)" + std::to_string(AView.Index() + 1) +
               R"("><style:table-properties table:display=")" + (AView.Visible() ? "true" : "false") +
               R"("/></style:style>)";
    PrintSettings(AView);
    std::string table = R"(<table:table table:name=")" + Xml(AView.Caption()) + R"(" table:style-name=")" +
                        tableStyle + R"(")";
    if (AView.OptionsProtection().Protected()) table += R"( table:protected="true")";
    if (AView.OptionsPrint().Source().Area().Assigned()) {
      const TRect& area = AView.OptionsPrint().Source().Area().Rect();
      table += R"( table:print-ranges=".)" + xlsxtest::Utf8(dxSpreadSheetColumnName(area.Left)) +
               std::to_string(area.Top + 1) + ":." + xlsxtest::Utf8(dxSpreadSheetColumnName(area.Right)) +
               std::to_string(area.Bottom + 1) + R"(")";
    }
    table += ">";
    std::string names;
    for (int32_t i = 0; i < FBook.DefinedNames().Count(); ++i) {
      TdxSpreadSheetDefinedName* name = FBook.DefinedNames().GetName(i);
      if (name->Scope() == &AView)
        names += R"(<table:named-expression table:name=")" + Xml(name->Caption()) +
                 R"(" table:expression="of:)" + Xml(platform::FromUtf8(Formula(name->Reference()))) +
                 R"("/>)";
    }
    if (!names.empty()) table += "<table:named-expressions>" + names + "</table:named-expressions>";
    int32_t next = 0;
    for (int32_t i = 0; i < AView.Columns().Count(); ++i) {
      TdxSpreadSheetTableItem* column = AView.Columns().ItemAt(i);
      if (column->Index() > next)
        table += R"(<table:table-column table:number-columns-repeated=")" +
                 std::to_string(column->Index() - next) + R"("/>)";
      table += "<table:table-column";
      if (!column->DefaultSize())
        table += R"( table:style-name=")" +
                 ItemStyle("table-column", "table-column-properties", "column-width", column->OwnSize()) +
                 R"(")";
      if (!column->Visible()) table += R"( table:visibility="collapse")";
      if (const std::string style = CellStyle(column->StyleHandle()); !style.empty())
        table += R"( table:default-cell-style-name=")" + style + R"(")";
      table += "/>";
      next = column->Index() + 1;
    }
    next = 0;
    const TdxSpreadSheetTableRows& rows = AView.Rows();
    const TdxSpreadSheetTableItemRuns& runs = rows.Runs();
    auto rowStart = [&](const TdxSpreadSheetTableItemState& AState) {
      table += "<table:table-row";
      if (!AState.DefaultSize)
        table += R"( table:style-name=")" +
                 ItemStyle("table-row", "table-row-properties", "row-height", AState.Size) + R"(")";
      if (!AState.Visible) table += R"( table:visibility="collapse")";
    };
    int32_t run = 0;
    for (int32_t i = 0;; ++i) {
      // The rows as the list holds them (a plain row of one cell has no row object), and the
      // ranges hidden or resized at once, each written once and repeated.
      const int64_t entryIndex = i < rows.Count() ? rows.IndexAt(i) : INT64_MAX;
      while (run < runs.Count() && runs[run].Last < next) ++run;
      const int64_t runStart = run < runs.Count() ? std::max<int64_t>(runs[run].First, next) : INT64_MAX;
      if (runStart < entryIndex) {
        if (runStart > next)
          table +=
              R"(<table:table-row table:number-rows-repeated=")" + std::to_string(runStart - next) + R"("/>)";
        const int64_t end = std::min<int64_t>(runs[run].Last, entryIndex - 1);
        rowStart(runs[run].State);
        table += R"( table:number-rows-repeated=")" + std::to_string(end - runStart + 1) + R"("/>)";
        next = static_cast<int32_t>(end + 1);
        --i;
        continue;
      }
      if (entryIndex == INT64_MAX) break;
      const TdxSpreadSheetTableRows::TRowEntry entry = rows.EntryAt(i);
      const int32_t index = entry.Index();
      if (index > next)
        table += R"(<table:table-row table:number-rows-repeated=")" + std::to_string(index - next) + R"("/>)";
      rowStart(rows.ItemState(index));
      table += ">";
      int32_t column = 0;
      for (int32_t c = 0; c < entry.CellCount(); ++c) {
        TdxSpreadSheetCell* cell = entry.Cell(c);
        if (cell->ColumnIndex() > column)
          table += R"(<table:table-cell table:number-columns-repeated=")" +
                   std::to_string(cell->ColumnIndex() - column) + R"("/>)";
        table += "<table:table-cell";
        if (const std::string style = CellStyle(cell->StyleHandle()); !style.empty())
          table += R"( table:style-name=")" + style + R"(")";
        if (TdxSpreadSheetMergedCell* merged = AView.MergedCells().FindCell(index, cell->ColumnIndex());
            merged != nullptr && merged->Area().Left == cell->ColumnIndex() && merged->Area().Top == index)
          table += R"( table:number-columns-spanned=")" +
                   std::to_string(merged->Area().Right - merged->Area().Left + 1) +
                   R"(" table:number-rows-spanned=")" +
                   std::to_string(merged->Area().Bottom - merged->Area().Top + 1) + R"(")";
        const std::string value =
            cell->DataType() == TdxSpreadSheetCellDataType::cdtBlank ? "/>" : CellValue(*cell);
        table += value;
        column = cell->ColumnIndex() + 1;
      }
      table += "</table:table-row>";
      next = index + 1;
    }
    return table + "</table:table>";
  }

  void PrintSettings(TdxSpreadSheetTableView& AView) {
    using TPage = TdxSpreadSheetTableViewOptionsPrintPage;
    TdxSpreadSheetTableViewOptionsPrint& print = AView.OptionsPrint();
    const std::string index = std::to_string(AView.Index() + 1);
    std::string properties = "<style:page-layout-properties";
    if (print.Page().Orientation() != TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoDefault)
      properties +=
          std::string(R"( style:print-orientation=")") +
          (print.Page().Orientation() == TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape
               ? "landscape"
               : "portrait") +
          R"(")";
    if (print.Page().MarginsAssigned())
      properties += R"( fo:margin-left=")" + Inches(print.Page().Margin(TPage::mLeft) * 96) +
                    R"(" fo:margin-right=")" + Inches(print.Page().Margin(TPage::mRight) * 96) +
                    R"(" fo:margin-top=")" + Inches(print.Page().Margin(TPage::mTop) * 96) +
                    R"(" fo:margin-bottom=")" + Inches(print.Page().Margin(TPage::mBottom) * 96) + R"(")";
    if (print.Page().ScaleMode() == TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmAdjustToScale)
      properties += R"( style:scale-to=")" + std::to_string(print.Page().Scale()) + R"(%")";
    FPageLayouts +=
        R"(<style:page-layout style:name="pm)" + index + R"(">)" + properties + "/></style:page-layout>";
    TdxSpreadSheetTableViewOptionsPrintHeaderFooterText& header = print.HeaderFooter().CommonHeader();
    FMasterPages +=
        R"(<style:master-page style:name="mp)" + index + R"(" style:page-layout-name="pm)" + index +
        R"("><style:header><style:region-left><text:p>)" + Xml(header.LeftSection()) +
        "</text:p></style:region-left><style:region-center><text:p>" + Xml(header.CenterSection()) +
        "</text:p></style:region-center><style:region-right><text:p>" + Xml(header.RightSection()) +
        "</text:p></style:region-right></style:header></style:master-page>";
  }

  std::string ViewEntry(TdxSpreadSheetTableView& AView) {
    std::string entry = R"(<config:config-item-map-entry config:name=")" + Xml(AView.Caption()) + R"(">)";
    if (AView.FrozenColumn() >= 0 || AView.FrozenRow() >= 0)
      entry += Item("HorizontalSplitMode", "2") + Item("VerticalSplitMode", "2") +
               Item("HorizontalSplitPosition", std::to_string(AView.FrozenColumn() + 1)) +
               Item("VerticalSplitPosition", std::to_string(AView.FrozenRow() + 1));
    entry += Item("ZoomValue", std::to_string(AView.Options().ZoomFactor())) +
             Item("ShowGrid", AView.Options().ActualGridLines() ? "true" : "false");
    if (AView.Selection().Count() > 0)
      entry += Item("CursorPositionX", std::to_string(AView.Selection().FocusedColumn())) +
               Item("CursorPositionY", std::to_string(AView.Selection().FocusedRow()));
    return entry + "</config:config-item-map-entry>";
  }

  TdxSpreadSheet& FBook;
  std::string FStyles, FNumberStyles, FPageLayouts, FMasterPages;
  std::map<const TdxSpreadSheetCellStyleHandle*, std::string> FStyleNames;
  std::map<const TdxSpreadSheetFontHandle*, std::string> FTextStyleNames;
  std::map<std::string, std::string> FNumberStyleNames;
  int32_t FItemStyles = 0;
};

}  // namespace odssupport
