#include "spreadsheet/formats/ODSReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/Math.h"
#include "platform/xml/XmlReader.h"
#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/XLSXHelper.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetUtils.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"

using platform::XmlNodeType;
using platform::XmlReader;
using MT = TdxSpreadSheetMessageType;

namespace dxods {

constexpr std::string_view kOfficeNamespace = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kTableNamespace = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kTextNamespace = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kStyleNamespace = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";

constexpr std::string_view kSpreadSheetMimeType = "application/vnd.oasis.opendocument.spreadsheet";
constexpr std::string_view kTemplateMimeType = "application/vnd.oasis.opendocument.spreadsheet-template";

// Groups nested deeper than this are read as if they were not there: no real sheet comes near
// it, and the walk must not recurse as deep as a hostile file asks.
constexpr int32_t kMaxGroupNesting = 64;
// What the text of one cell may gather before it is cut to the cell-text limit.
constexpr size_t kMaxCellTextBytes = dxSpreadSheetMaxCellTextLength * 4;

const platform::ResourceString sdxODSErrorInvalidValue{"sdxODSErrorInvalidValue",
                                                       u"The cell value \"%s\" is invalid"};
const platform::ResourceString sdxODSErrorInvalidLength{"sdxODSErrorInvalidLength",
                                                        u"The length \"%s\" is invalid"};
const platform::ResourceString sdxODSErrorTooManyRows{
    "sdxODSErrorTooManyRows", u"The sheet \"%s\" has more rows or columns than a sheet holds"};
const platform::ResourceString sdxODSErrorTooManyRepeats{
    "sdxODSErrorTooManyRepeats",
    u"The sheet \"%s\" repeats more cells than can be read; the rest are left empty"};

bool Is(const XmlReader& AReader, std::string_view ALocalName, std::string_view ANamespaceURI) {
  return AReader.LocalNameUtf8() == ALocalName && AReader.NamespaceURIUtf8() == ANamespaceURI;
}

// Calls AProc on every child element of the element the reader stands on; AProc must leave the
// reader on the end of that child (or on the child when it is empty).
template <typename TProc>
void ForEachChild(XmlReader& AReader, TProc&& AProc) {
  if (AReader.IsEmptyElement()) return;
  const int32_t depth = AReader.Depth();
  while (AReader.Read()) {
    const XmlNodeType type = AReader.NodeType();
    if (type == XmlNodeType::EndElement && AReader.Depth() == depth) return;
    if (type == XmlNodeType::Element) AProc();
  }
}

// Calls AProc(local name, value) for each attribute of the current element in the namespace.
template <typename TProc>
void ForEachAttribute(XmlReader& AReader, std::string_view ANamespaceURI, TProc&& AProc) {
  if (!AReader.MoveToFirstAttribute()) return;
  do {
    if (AReader.NamespaceURIUtf8() == ANamespaceURI) AProc(AReader.LocalNameUtf8(), AReader.ValueUtf8());
  } while (AReader.MoveToNextAttribute());
  AReader.MoveToElement();
}

std::string_view Trim(std::string_view AText) {
  while (!AText.empty() && static_cast<uint8_t>(AText.front()) <= ' ') AText.remove_prefix(1);
  while (!AText.empty() && static_cast<uint8_t>(AText.back()) <= ' ') AText.remove_suffix(1);
  return AText;
}

bool ParseDouble(std::string_view AText, double& AValue) {
  AText = Trim(AText);
  if (!AText.empty() && AText.front() == '+') AText.remove_prefix(1);
  if (AText.empty()) return false;
  const auto [ptr, error] = std::from_chars(AText.data(), AText.data() + AText.size(), AValue);
  return error == std::errc() && ptr == AText.data() + AText.size() && std::isfinite(AValue);
}

// A count attribute; a missing, malformed or too small one gives 1, a huge one saturates (the
// caller clamps it to the sheet).
int64_t ParseCount(std::string_view AText) {
  AText = Trim(AText);
  if (!AText.empty() && AText.front() == '+') AText.remove_prefix(1);
  int64_t value = 0;
  const auto [ptr, error] = std::from_chars(AText.data(), AText.data() + AText.size(), value);
  if (error == std::errc::result_out_of_range) return INT64_MAX;
  if (error != std::errc() || ptr != AText.data() + AText.size()) return 1;
  return std::max<int64_t>(value, 1);
}

bool ParseBooleanValue(std::string_view AText) {
  AText = Trim(AText);
  int64_t number = 0;
  const auto [ptr, error] = std::from_chars(AText.data(), AText.data() + AText.size(), number);
  if (error == std::errc() && ptr == AText.data() + AText.size() && !AText.empty()) return number != 0;
  return dxSameTextUtf8(AText, "true");
}

// Reads exactly ADigits digits.
bool ReadDigits(std::string_view AText, size_t& AAt, size_t ADigits, int64_t& AValue) {
  AValue = 0;
  for (size_t i = 0; i < ADigits; ++i, ++AAt) {
    if (AAt >= AText.size() || AText[AAt] < '0' || AText[AAt] > '9') return false;
    AValue = AValue * 10 + (AText[AAt] - '0');
  }
  return true;
}

// What a row or column style says of the size of its items, in pixels.
struct TItemStyle {
  int32_t Size = 0;
  bool AutoSize = false;
  // The items keep the sheet's default size.
  bool IsDefault() const { return AutoSize || Size == 0; }
};

enum class TValueKind : uint8_t { None, Float, Currency, DateTime, Boolean, String };

// One cell element of a row as read, before it becomes cells: a row element can be repeated,
// and its cells go to every repeat.
struct TCellData {
  int32_t Column = 0;
  int32_t Count = 1;
  TValueKind Kind = TValueKind::None;
  double Number = 0;
  bool Boolean = false;
  String Text;
};

// The attributes of a table:table-cell that the reader uses, as UTF-8.
struct TCellAttributes {
  std::string ValueType, Value, DateValue, TimeValue, BooleanValue, StringValue;
  bool HasValue = false, HasDateValue = false, HasTimeValue = false, HasBooleanValue = false,
       HasStringValue = false, HasRepeat = false;
  int64_t Repeat = 1;
};

}  // namespace dxods

bool dxODSStringToTime(std::string_view AText, double& ADays) {
  AText = dxods::Trim(AText);
  bool negative = false;
  if (!AText.empty() && AText.front() == '-') {
    negative = true;
    AText.remove_prefix(1);
  }
  if (AText.empty() || AText.front() != 'P') return false;
  AText.remove_prefix(1);
  bool timePart = false;
  bool any = false;
  double days = 0;
  while (!AText.empty()) {
    if (AText.front() == 'T') {
      if (timePart) return false;
      timePart = true;
      AText.remove_prefix(1);
      continue;
    }
    size_t length = 0;
    while (length < AText.size() && ((AText[length] >= '0' && AText[length] <= '9') || AText[length] == '.'))
      ++length;
    if (length == 0 || length == AText.size()) return false;
    double number = 0;
    const auto [ptr, error] = std::from_chars(AText.data(), AText.data() + length, number);
    if (error != std::errc() || ptr != AText.data() + length || !std::isfinite(number)) return false;
    const char unit = AText[length];
    AText.remove_prefix(length + 1);
    any = true;
    if (!timePart) {
      if (unit == 'D')
        days += number;
      else if (unit != 'Y' && unit != 'M')
        return false;
    } else if (unit == 'H') {
      days += number / 24;
    } else if (unit == 'M') {
      days += number / 1440;
    } else if (unit == 'S') {
      days += number / 86400;
    } else {
      return false;
    }
  }
  if (!any || !std::isfinite(days)) return false;
  ADays = negative ? -days : days;
  return true;
}

bool dxODSStringToDate(std::string_view AText, double& ADateTime) {
  AText = dxods::Trim(AText);
  size_t at = 0;
  bool negativeYear = false;
  if (at < AText.size() && AText[at] == '-') {
    negativeYear = true;
    ++at;
  }
  int64_t year = 0, month = 0, day = 0;
  const size_t yearStart = at;
  while (at < AText.size() && AText[at] >= '0' && AText[at] <= '9' && at - yearStart < 9)
    year = year * 10 + (AText[at++] - '0');
  if (at - yearStart < 4 || at >= AText.size() || AText[at++] != '-') return false;
  if (!dxods::ReadDigits(AText, at, 2, month) || at >= AText.size() || AText[at++] != '-') return false;
  if (!dxods::ReadDigits(AText, at, 2, day)) return false;
  if (negativeYear) year = -year;
  if (month < 1 || month > 12 || day < 1 || day > platform::DaysInMonth(year, static_cast<int32_t>(month)))
    return false;
  double fraction = 0;
  if (at < AText.size()) {
    if (AText[at++] != 'T') return false;
    int64_t hour = 0, minute = 0, second = 0;
    if (!dxods::ReadDigits(AText, at, 2, hour) || at >= AText.size() || AText[at++] != ':') return false;
    if (!dxods::ReadDigits(AText, at, 2, minute)) return false;
    if (at < AText.size() && AText[at] == ':') {
      ++at;
      if (!dxods::ReadDigits(AText, at, 2, second)) return false;
    }
    double milliseconds = 0;
    if (at < AText.size() && (AText[at] == '.' || AText[at] == ',')) {
      ++at;
      double scale = 100;
      const size_t start = at;
      while (at < AText.size() && AText[at] >= '0' && AText[at] <= '9') {
        milliseconds += (AText[at++] - '0') * scale;
        scale /= 10;
      }
      if (at == start) return false;
      milliseconds = std::round(milliseconds);
    }
    if (hour > 24 || minute > 59 || second > 60 || (hour == 24 && (minute | second) != 0)) return false;
    int64_t offset = 0;  // minutes east of UTC
    if (at < AText.size()) {
      if (AText[at] == 'Z') {
        ++at;
      } else if (AText[at] == '+' || AText[at] == '-') {
        const int64_t sign = AText[at++] == '-' ? -1 : 1;
        int64_t offsetHours = 0, offsetMinutes = 0;
        if (!dxods::ReadDigits(AText, at, 2, offsetHours) || at >= AText.size() || AText[at++] != ':' ||
            !dxods::ReadDigits(AText, at, 2, offsetMinutes) || offsetHours > 23 || offsetMinutes > 59)
          return false;
        offset = sign * (offsetHours * 60 + offsetMinutes);
      }
      if (at != AText.size()) return false;
    }
    fraction = (static_cast<double>(hour * 3600 + (minute - offset) * 60 + second) * 1000 + milliseconds) /
               86400000.0;
  }
  ADateTime = static_cast<double>(
                  platform::DaysFromCivil(year, static_cast<int32_t>(month), static_cast<int32_t>(day))) +
              fraction;
  return std::isfinite(ADateTime);
}

namespace dxods {

// "content.xml" read with the pull reader: sheets, columns, rows and cells in document order.
class TdxSpreadSheetODSReaderContentFileParser : public TdxSpreadSheetCustomPackedReaderParser {
 public:
  explicit TdxSpreadSheetODSReaderContentFileParser(TdxSpreadSheetODSReader* AOwner)
      : TdxSpreadSheetCustomPackedReaderParser(AOwner), FReader(AOwner) {}

  void Execute() override {
    std::unique_ptr<platform::Stream> stream = FReader->ReadFile(u"content.xml");
    if (stream->Size() == 0) return;
    XmlReader reader(*stream);
    reader.ProhibitDocumentType = true;
    while (reader.Read() && reader.NodeType() != XmlNodeType::Element) {
    }
    if (reader.NodeType() != XmlNodeType::Element) return;
    ForEachChild(reader, [&] {
      if (Is(reader, "automatic-styles", kOfficeNamespace))
        ReadAutomaticStyles(reader);
      else if (Is(reader, "body", kOfficeNamespace))
        ForEachChild(reader, [&] {
          if (Is(reader, "spreadsheet", kOfficeNamespace))
            ReadSpreadSheet(reader);
          else
            reader.SkipElement();
        });
      else
        reader.SkipElement();
    });
    while (reader.Read()) {  // the rest must still be well-formed
    }
  }

 private:
  // The row, column and sheet styles; cell styles are not applied yet. A later style of a name
  // replaces an earlier one.
  void ReadAutomaticStyles(XmlReader& AReader) {
    ForEachChild(AReader, [&] {
      if (!Is(AReader, "style", kStyleNamespace)) {
        AReader.SkipElement();
        return;
      }
      int64_t budget = TdxSpreadSheetXMLDocument::MaxNodeCount;
      const std::unique_ptr<TdxSpreadSheetXMLNode> node = TdxSpreadSheetXMLNode::ReadElement(AReader, budget);
      const std::string* name = node->FindAttrNs("name", kStyleNamespace);
      const std::string* family = node->FindAttrNs("family", kStyleNamespace);
      if (name == nullptr || family == nullptr) return;
      if (*family == "table-column") {
        TItemStyle style;
        if (const TdxSpreadSheetXMLNode* properties =
                node->FindChildNs("table-column-properties", kStyleNamespace))
          if (const std::string* width = properties->FindAttrNs("column-width", kStyleNamespace))
            style.Size = LengthToPixels(*width, kMaxColumnWidth);
        FColumnStyles[*name] = style;
      } else if (*family == "table-row") {
        TItemStyle style;
        if (const TdxSpreadSheetXMLNode* properties =
                node->FindChildNs("table-row-properties", kStyleNamespace)) {
          if (const std::string* height = properties->FindAttrNs("row-height", kStyleNamespace))
            style.Size = LengthToPixels(*height, kMaxRowHeight);
          if (const std::string* optimal = properties->FindAttrNs("use-optimal-row-height", kStyleNamespace))
            style.AutoSize = ParseBooleanValue(*optimal);
        }
        FRowStyles[*name] = style;
      } else if (*family == "table") {
        bool visible = true;
        if (const TdxSpreadSheetXMLNode* properties = node->FindChildNs("table-properties", kStyleNamespace))
          if (const std::string* display = properties->FindAttrNs("display", kTableNamespace))
            visible = ParseBooleanValue(*display);
        FTableStyles[*name] = visible;
      }
    });
  }

  // A length with its unit in whole pixels, within the sheet's bounds; a malformed one costs
  // only itself (a warning, and the item keeps the default size).
  int32_t LengthToPixels(const std::string& AText, int32_t AMaximum) {
    double pixels = 0;
    try {
      pixels = TdxValueUnitsHelper::ValueToPixelsF(platform::FromUtf8(Trim(AText)));
    } catch (const platform::Exception&) {
      DoErrorFmt(platform::GetResourceString(sdxODSErrorInvalidLength), {platform::FromUtf8(AText)},
                 MT::ssmtWarning);
      return 0;
    }
    if (!std::isfinite(pixels)) return 0;
    return static_cast<int32_t>(
        platform::RoundHalfEven(std::clamp(pixels, 0.0, static_cast<double>(AMaximum))));
  }

  const TItemStyle* FindStyle(const std::unordered_map<std::string, TItemStyle>& AStyles,
                              const std::string& AName) const {
    auto it = AStyles.find(AName);
    return it == AStyles.end() ? nullptr : &it->second;
  }

  struct TTable {
    String Caption;
    TdxSpreadSheetTableView* View = nullptr;
    int64_t RowIndex = 0;
    int64_t ColumnIndex = 0;
    bool Linked = false;
    bool OverflowReported = false;
    bool Protected = false;
    std::string StyleName;
    int32_t RowGroupLevel = 0, ColumnGroupLevel = 0;
    struct TGroup {
      int32_t Level, Start, Finish;
      bool operator<(const TGroup& AOther) const {
        return std::tie(Level, Start) < std::tie(AOther.Level, AOther.Start);
      }
    };
    std::vector<TGroup> RowGroups, ColumnGroups;
  };

  void ReadSpreadSheet(XmlReader& AReader) {
    SpreadSheet()->OptionsView().SetDateTimeSystem(TdxSpreadSheetDateTimeSystem::dts1900);
    bool structureProtected = false;
    ForEachAttribute(AReader, kTableNamespace, [&](std::string_view AName, std::string_view AValue) {
      if (AName == "structure-protected") structureProtected = ParseBooleanValue(AValue);
    });
    if (structureProtected) {
      TdxSpreadSheetWorkbookProtectionOptions& protection = SpreadSheet()->OptionsProtection();
      protection.SetAllowChangeStructure(false);
      protection.SetProtected(true);
    }
    ForEachChild(AReader, [&] {
      if (Is(AReader, "table", kTableNamespace))
        ReadTable(AReader);
      else if (Is(AReader, "calculation-settings", kTableNamespace))
        ReadCalculationSettings(AReader);
      else
        AReader.SkipElement();
    });
  }

  void ReadCalculationSettings(XmlReader& AReader) {
    ForEachChild(AReader, [&] {
      if (Is(AReader, "null-date", kTableNamespace)) {
        bool is1904 = false;
        ForEachAttribute(AReader, kTableNamespace, [&](std::string_view AName, std::string_view AValue) {
          if (AName == "date-value") is1904 = Trim(AValue).substr(0, 10) == "1904-01-01";
        });
        SpreadSheet()->OptionsView().SetDateTimeSystem(is1904 ? TdxSpreadSheetDateTimeSystem::dts1904
                                                              : TdxSpreadSheetDateTimeSystem::dts1900);
      }
      AReader.SkipElement();
    });
  }

  void ReadTable(XmlReader& AReader) {
    TTable table;
    ForEachAttribute(AReader, kTableNamespace, [&](std::string_view AName, std::string_view AValue) {
      if (AName == "name")
        table.Caption = platform::FromUtf8(AValue);
      else if (AName == "protected")
        table.Protected = ParseBooleanValue(AValue);
      else if (AName == "style-name")
        table.StyleName = AValue;
    });
    try {
      ForEachChild(AReader, [&] {
        if (table.Linked) {
          AReader.SkipElement();
        } else if (Is(AReader, "table-source", kTableNamespace)) {
          // A linked table shows another file's data: it is not read, and makes no sheet.
          table.Linked = true;
          AReader.SkipElement();
        } else {
          ProcessSubNode(AReader, table, 0);
        }
      });
    } catch (...) {
      if (table.View != nullptr) {
        SpreadSheet()->State().Exclude(TdxSpreadSheetState::sssReadingCells);
        table.View->EndUpdate();
      }
      throw;
    }
    if (!table.Linked) EndTable(table);
  }

  TdxSpreadSheetTableView* View(TTable& ATable) {
    if (ATable.View == nullptr && !ATable.Linked) {
      // Two sheets of one name would otherwise land in one sheet.
      String caption = ATable.Caption;
      if (!caption.empty() && SpreadSheet()->GetSheetByName(caption) != nullptr) {
        const String base = caption.substr(0, 25);
        for (int32_t k = 2; SpreadSheet()->GetSheetByName(caption) != nullptr; ++k)
          caption = base + u" (" + platform::IntToStr(k) + u")";
      }
      ATable.View = FReader->AddTableView(caption);
      if (ATable.View == nullptr) {
        ATable.Linked = true;  // nothing more of it can be read
        return nullptr;
      }
      ATable.View->BeginUpdate();
      SpreadSheet()->State().Include(TdxSpreadSheetState::sssReadingCells);
      if (ATable.Protected) ATable.View->OptionsProtection().SetProtected(true);
      if (auto it = FTableStyles.find(ATable.StyleName); it != FTableStyles.end() && !it->second)
        ATable.View->SetVisible(false);
    }
    return ATable.View;
  }

  void EndTable(TTable& ATable) {
    const bool open = ATable.View != nullptr;
    if (!open) View(ATable);  // an empty table is still a sheet
    if (ATable.View != nullptr) {
      try {
        AddGroups(ATable.View->Rows().Groups(), ATable.RowGroups);
        AddGroups(ATable.View->Columns().Groups(), ATable.ColumnGroups);
      } catch (...) {
        SpreadSheet()->State().Exclude(TdxSpreadSheetState::sssReadingCells);
        ATable.View->EndUpdate();
        throw;
      }
      SpreadSheet()->State().Exclude(TdxSpreadSheetState::sssReadingCells);
      ATable.View->EndUpdate();
    }
  }

  // Outer groups first, so that every inner one nests inside the group around it. The rows and
  // columns of a collapsed group come hidden from the file, which is what makes it collapsed.
  static void AddGroups(TdxSpreadSheetTableItemGroups& AGroups, std::vector<TTable::TGroup>& AList) {
    if (AList.empty()) return;
    std::stable_sort(AList.begin(), AList.end());
    AGroups.BeginUpdate();
    try {
      for (const TTable::TGroup& group : AList) AGroups.Add(group.Start, group.Finish);
    } catch (...) {
      AGroups.EndUpdate();
      throw;
    }
    AGroups.EndUpdate();
  }

  // A child of a table, or of a group or wrapper of its rows or columns.
  void ProcessSubNode(XmlReader& AReader, TTable& ATable, int32_t ANesting) {
    if (AReader.NamespaceURIUtf8() != kTableNamespace) {
      AReader.SkipElement();
      return;
    }
    const std::string_view name = AReader.LocalNameUtf8();
    if (name == "table-column") {
      ReadColumn(AReader, ATable);
    } else if (name == "table-row") {
      ReadRow(AReader, ATable);
    } else if (name == "table-column-group" || name == "table-header-columns" || name == "table-columns" ||
               name == "table-row-group" || name == "table-header-rows" || name == "table-rows") {
      if (ANesting >= kMaxGroupNesting) {
        AReader.SkipElement();
        return;
      }
      const bool rows = name.substr(0, 9) == "table-row";
      const bool group = name.size() > 6 && name.substr(name.size() - 6) == "-group";
      int32_t& level = rows ? ATable.RowGroupLevel : ATable.ColumnGroupLevel;
      const int64_t start = rows ? ATable.RowIndex : ATable.ColumnIndex;
      if (group) ++level;
      const int32_t groupLevel = level;
      ForEachChild(AReader, [&] { ProcessSubNode(AReader, ATable, ANesting + 1); });
      if (!group) return;
      --level;
      // A group of the items read inside it; one that holds nothing is dropped. Beyond the
      // outline levels a sheet can show, the items are read without the group.
      const int64_t finish = (rows ? ATable.RowIndex : ATable.ColumnIndex) - 1;
      const int64_t last = rows ? dxSpreadSheetMaxRowIndex : dxSpreadSheetMaxColumnIndex;
      if (finish >= start && start <= last &&
          groupLevel <= TdxSpreadSheetTableItemGroup::MaxOutlineLevelCount)
        (rows ? ATable.RowGroups : ATable.ColumnGroups)
            .push_back(
                {groupLevel, static_cast<int32_t>(start), static_cast<int32_t>(std::min(finish, last))});
    } else {
      AReader.SkipElement();
    }
  }

  void ReportOverflow(TTable& ATable) {
    if (ATable.OverflowReported) return;
    ATable.OverflowReported = true;
    DoErrorFmt(platform::GetResourceString(sdxODSErrorTooManyRows), {ATable.Caption}, MT::ssmtWarning);
  }

  void ReadColumn(XmlReader& AReader, TTable& ATable) {
    int64_t count = 1;
    bool hidden = false;
    const TItemStyle* style = nullptr;
    ForEachAttribute(AReader, kTableNamespace, [&](std::string_view AName, std::string_view AValue) {
      if (AName == "number-columns-repeated")
        count = ParseCount(AValue);
      else if (AName == "visibility")
        hidden = Trim(AValue) == "collapse";
      else if (AName == "style-name")
        style = FindStyle(FColumnStyles, std::string(AValue));
    });
    AReader.SkipElement();
    const int64_t room = int64_t{dxSpreadSheetMaxColumnCount} - ATable.ColumnIndex;
    if (count > room) {
      ReportOverflow(ATable);
      count = std::max<int64_t>(room, 0);
    }
    const bool sized = style != nullptr && !style->IsDefault();
    if ((hidden || sized) && count > 0 && View(ATable) != nullptr)
      for (int64_t i = 0; i < count; ++i) {
        TdxSpreadSheetTableColumn* column =
            ATable.View->Columns().CreateItem(static_cast<int32_t>(ATable.ColumnIndex + i));
        if (sized) {
          column->SetSize(style->Size);
          column->SetCustomSize(true);
        }
        if (hidden) column->SetVisible(false);
      }
    ATable.ColumnIndex += count;
  }

  void ReadRow(XmlReader& AReader, TTable& ATable) {
    int64_t count = 1;
    bool hidden = false;
    const TItemStyle* style = nullptr;
    ForEachAttribute(AReader, kTableNamespace, [&](std::string_view AName, std::string_view AValue) {
      if (AName == "number-rows-repeated")
        count = ParseCount(AValue);
      else if (AName == "visibility")
        hidden = Trim(AValue) == "collapse";
      else if (AName == "style-name")
        style = FindStyle(FRowStyles, std::string(AValue));
    });
    const bool sized = style != nullptr && !style->IsDefault();
    const int64_t room = int64_t{dxSpreadSheetMaxRowCount} - ATable.RowIndex;
    if (room <= 0) {
      ReportOverflow(ATable);
      AReader.SkipElement();
      return;
    }
    if (count > room) {
      ReportOverflow(ATable);
      count = room;
    }
    FCells.clear();
    int64_t column = 0;
    bool columnsReported = false;
    ForEachChild(AReader, [&] { ReadCell(AReader, ATable, column, columnsReported); });
    int64_t cellsPerRow = 0;
    for (const TCellData& cell : FCells) cellsPerRow += cell.Count;
    if ((hidden || sized || cellsPerRow > 0) && View(ATable) != nullptr) {
      for (int64_t i = 0; i < count; ++i) {
        if (i > 0 && cellsPerRow > 0) {
          if (FRepeatBudget < cellsPerRow) {
            DoErrorFmt(platform::GetResourceString(sdxODSErrorTooManyRepeats), {ATable.Caption},
                       MT::ssmtWarning);
            if (!hidden && !sized) break;
            cellsPerRow = 0;  // the remaining repeats keep only their size and visibility
            FCells.clear();
          } else {
            FRepeatBudget -= cellsPerRow;
          }
        }
        TdxSpreadSheetTableRow* row =
            ATable.View->Rows().CreateItem(static_cast<int32_t>(ATable.RowIndex + i));
        if (sized) {
          row->SetSize(style->Size);
          row->SetCustomSize(true);
        }
        if (hidden) row->SetVisible(false);
        for (const TCellData& cell : FCells) ApplyCell(*row, cell);
      }
    }
    ATable.RowIndex += count;
  }

  void ApplyCell(TdxSpreadSheetTableRow& ARow, const TCellData& AData) {
    TdxSpreadSheetSharedString* text = nullptr;
    if (AData.Kind == TValueKind::String) text = FReader->AddSharedString(AData.Text);
    for (int32_t i = 0; i < AData.Count; ++i) {
      TdxSpreadSheetCell* cell = ARow.CreateCell(AData.Column + i);
      switch (AData.Kind) {
        case TValueKind::Float:
          cell->SetAsFloat(AData.Number);
          break;
        case TValueKind::Currency:
          cell->SetAsCurrency(AData.Number);
          break;
        case TValueKind::DateTime:
          cell->SetAsDateTime(AData.Number);
          break;
        case TValueKind::Boolean:
          cell->SetAsBoolean(AData.Boolean);
          break;
        case TValueKind::String:
          cell->SetAsSharedString(text);
          break;
        case TValueKind::None:
          break;
      }
    }
  }

  void ReadCell(XmlReader& AReader, TTable& ATable, int64_t& AColumn, bool& AColumnsReported) {
    const bool covered = Is(AReader, "covered-table-cell", kTableNamespace);
    if (!covered && !Is(AReader, "table-cell", kTableNamespace)) {
      AReader.SkipElement();
      return;
    }
    TCellAttributes a;
    ForEachAttribute(AReader, kTableNamespace, [&](std::string_view AName, std::string_view AValue) {
      if (AName == "number-columns-repeated") {
        a.Repeat = ParseCount(AValue);
        a.HasRepeat = true;
      }
    });
    const int64_t room = int64_t{dxSpreadSheetMaxColumnCount} - AColumn;
    if (a.Repeat > room) {
      if (!AColumnsReported) {
        AColumnsReported = true;
        ReportOverflow(ATable);
      }
      a.Repeat = std::max<int64_t>(room, 0);
    }
    // A covered cell holds the place of a cell that a spanning cell hides: it moves the column
    // on like any cell, but its content is not shown.
    if (covered || a.Repeat == 0) {
      AReader.SkipElement();
      AColumn += a.Repeat;
      return;
    }
    ForEachAttribute(AReader, kOfficeNamespace, [&](std::string_view AName, std::string_view AValue) {
      if (AName == "value-type") {
        a.ValueType = Trim(AValue);
      } else if (AName == "value") {
        a.Value = AValue;
        a.HasValue = true;
      } else if (AName == "date-value") {
        a.DateValue = AValue;
        a.HasDateValue = true;
      } else if (AName == "time-value") {
        a.TimeValue = AValue;
        a.HasTimeValue = true;
      } else if (AName == "boolean-value") {
        a.BooleanValue = AValue;
        a.HasBooleanValue = true;
      } else if (AName == "string-value") {
        a.StringValue = AValue;
        a.HasStringValue = true;
      }
    });
    std::string text;
    bool hasText = false;
    ForEachChild(AReader, [&] {
      if (Is(AReader, "p", kTextNamespace)) {
        if (hasText) text += "\r\n";
        hasText = true;
        ReadParagraph(AReader, text);
      } else {
        AReader.SkipElement();
      }
    });
    TCellData data;
    data.Column = static_cast<int32_t>(AColumn);
    data.Count = static_cast<int32_t>(a.Repeat);
    SetValue(data, a, text, hasText);
    AColumn += a.Repeat;
    if (data.Kind != TValueKind::None) FCells.push_back(std::move(data));
  }

  // The text of one paragraph, spans, links and spacing elements flattened; the walk is flat,
  // so nesting costs no stack.
  void ReadParagraph(XmlReader& AReader, std::string& AText) {
    if (AReader.IsEmptyElement()) return;
    const int32_t depth = AReader.Depth();
    auto append = [&](std::string_view APart) {
      if (AText.size() < kMaxCellTextBytes) AText.append(APart.substr(0, kMaxCellTextBytes - AText.size()));
    };
    while (AReader.Read()) {
      const XmlNodeType type = AReader.NodeType();
      if (type == XmlNodeType::EndElement && AReader.Depth() == depth) return;
      if (type == XmlNodeType::Text || type == XmlNodeType::CData || type == XmlNodeType::Whitespace ||
          type == XmlNodeType::SignificantWhitespace) {
        append(AReader.ValueUtf8());
      } else if (type == XmlNodeType::Element && AReader.NamespaceURIUtf8() == kTextNamespace) {
        const std::string_view name = AReader.LocalNameUtf8();
        if (name == "s") {
          int64_t count = 1;
          ForEachAttribute(AReader, kTextNamespace, [&](std::string_view AName, std::string_view AValue) {
            if (AName == "c") count = ParseCount(AValue);
          });
          const size_t spaces = static_cast<size_t>(std::min<int64_t>(count, kMaxCellTextBytes));
          append(std::string(std::min(spaces, kMaxCellTextBytes - std::min(AText.size(), kMaxCellTextBytes)),
                             ' '));
          AReader.SkipElement();
        } else if (name == "tab") {
          append("\t");
          AReader.SkipElement();
        } else if (name == "line-break") {
          append("\r\n");
          AReader.SkipElement();
        } else if (name == "note") {
          AReader.SkipElement();  // a footnote's text is not the cell's
        }
      } else if (type == XmlNodeType::Element && AReader.NamespaceURIUtf8() == kOfficeNamespace) {
        AReader.SkipElement();  // annotations
      }
    }
  }

  void SetValue(TCellData& AData, const TCellAttributes& A, const std::string& AText, bool AHasText) {
    const std::string_view type = A.ValueType;
    auto asText = [&] {
      if (!AHasText) return;
      AData.Kind = TValueKind::String;
      AData.Text = dxSpreadSheetLimitCellText(platform::FromUtf8(AText));
    };
    // A value the file gives but this reader cannot read costs only itself: the cell shows the
    // text the file stored beside it.
    auto invalid = [&](const std::string& AValue) {
      DoErrorFmt(platform::GetResourceString(sdxODSErrorInvalidValue), {platform::FromUtf8(AValue)},
                 MT::ssmtWarning);
      asText();
    };
    if (type == "float" || type == "percentage" || type == "currency") {
      double number = 0;
      if (A.HasValue && !ParseDouble(A.Value, number)) return invalid(A.Value);
      AData.Kind = TValueKind::Float;
      if (type == "currency" && std::fabs(number) < 9.2e14) AData.Kind = TValueKind::Currency;
      AData.Number = number;
    } else if (type == "date") {
      double dateTime = 0;
      if (!dxODSStringToDate(A.DateValue, dateTime)) return invalid(A.DateValue);
      AData.Kind = TValueKind::DateTime;
      AData.Number = DateTimeToValue(SpreadSheet()->OptionsView().ActualDateTimeSystem(), dateTime);
    } else if (type == "time") {
      double days = 0;
      if (!dxODSStringToTime(A.TimeValue, days)) return invalid(A.TimeValue);
      AData.Kind = TValueKind::Float;
      AData.Number = days;
    } else if (type == "boolean") {
      AData.Kind = TValueKind::Boolean;
      AData.Boolean = A.HasBooleanValue && ParseBooleanValue(A.BooleanValue);
    } else if (type == "string" && A.HasStringValue) {
      AData.Kind = TValueKind::String;
      AData.Text = dxSpreadSheetLimitCellText(platform::FromUtf8(A.StringValue));
    } else {
      // A string cell, or a cell whose type is missing or unknown: its text, when it has one.
      asText();
    }
  }

  // Row heights stop where the sheet's rows do (409.5 points); column widths at a generous
  // bound of their own.
  static constexpr int32_t kMaxRowHeight = 546;
  static constexpr int32_t kMaxColumnWidth = 4096;

  TdxSpreadSheetODSReader* FReader;  // not owned
  std::unordered_map<std::string, TItemStyle> FColumnStyles;
  std::unordered_map<std::string, TItemStyle> FRowStyles;
  std::unordered_map<std::string, bool> FTableStyles;  // name to visible
  std::vector<TCellData> FCells;                       // the row being read
  int64_t FRepeatBudget = TdxSpreadSheetODSReader::RepeatedCellLimit();
};

}  // namespace dxods

// --- TdxSpreadSheetODSReader --------------------------------------------------------------

TdxSpreadSheetODSReader::TdxSpreadSheetODSReader(TdxCustomSpreadSheet* ASpreadSheet,
                                                 platform::Stream& AStream)
    : TdxSpreadSheetCustomPackedReader(ASpreadSheet, AStream) {
  platform::Localizer::Instance().RegisterProduct(
      u"dxSpreadSheetODSReader", {&dxods::sdxODSErrorInvalidValue, &dxods::sdxODSErrorInvalidLength,
                                  &dxods::sdxODSErrorTooManyRows, &dxods::sdxODSErrorTooManyRepeats});
}

TdxSpreadSheetODSReader::~TdxSpreadSheetODSReader() = default;

int64_t& TdxSpreadSheetODSReader::RepeatedCellLimit() {
  static int64_t limit = 4000000;
  return limit;
}

std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> TdxSpreadSheetODSReader::CreateProgressHelper() {
  return std::make_unique<TdxSpreadSheetCustomFilerProgressHelper>(this, 4);
}

bool TdxSpreadSheetODSReader::CheckMimeType() {
  if (!FileExists(u"mimetype")) {
    DoErrorFmt(platform::GetResourceString(sdxErrorFileCannotBeFoundInPackage), {String(u"mimetype")},
               MT::ssmtError);
    return false;
  }
  // Longer than either name: no need to inflate it.
  if (PackageReader().EntrySize(u"mimetype") > static_cast<int64_t>(dxods::kTemplateMimeType.size()))
    return false;
  const std::vector<uint8_t> data = PackageReader().Extract(u"mimetype");
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  return text == dxods::kSpreadSheetMimeType || text == dxods::kTemplateMimeType;
}

void TdxSpreadSheetODSReader::ReadData() {
  try {
    if (!CheckMimeType()) {
      DoError(platform::GetResourceString(sdxErrorInvalidDocumentType), MT::ssmtError);
      return;
    }
    // The styles are parsed so that a damaged part fails the load; what they say is not
    // applied to the cells yet.
    ReadXML(u"styles.xml");
    ExecuteSubTask(std::make_unique<dxods::TdxSpreadSheetODSReaderContentFileParser>(this));
  } catch (const EdxSpreadSheetError&) {
    throw;
  } catch (const platform::Exception& e) {
    // A damaged part (malformed XML, an entry over the size limits, a broken archive) ends the
    // read with the reader's own error, so callers see one kind of failure.
    throw EdxSpreadSheetReaderError(e.Message());
  }
}
