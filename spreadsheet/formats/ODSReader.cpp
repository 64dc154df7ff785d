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
#include "platform/core/TryFinally.h"
#include "platform/xml/XmlReader.h"
#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/FormatTexts.h"
#include "spreadsheet/formats/ODSDrawing.h"
#include "spreadsheet/formats/ODSFormula.h"
#include "spreadsheet/formats/ODSHelper.h"
#include "spreadsheet/formats/ODSStyles.h"
#include "spreadsheet/formats/XLSXHelper.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingIconSet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetUtils.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"

using platform::XmlNodeType;
using platform::XmlReader;
using MT = TdxSpreadSheetMessageType;

namespace dxods {

constexpr std::string_view kSpreadSheetMimeType = "application/vnd.oasis.opendocument.spreadsheet";
constexpr std::string_view kTemplateMimeType = "application/vnd.oasis.opendocument.spreadsheet-template";

// Groups nested deeper than this are read as if they were not there: no real sheet comes near
// it, and the walk must not recurse as deep as a hostile file asks.
constexpr int32_t kMaxGroupNesting = 64;
// What the text of one cell may gather before it is cut to the cell-text limit.
constexpr size_t kMaxCellTextBytes = dxSpreadSheetMaxCellTextLength * 4;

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

using TItemStyle = TdxSpreadSheetODSReaderTableItemStyle;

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
  TdxSpreadSheetCellStyleHandle* Style = nullptr;  // none for the default style; not owned
  String Formula;                                  // in the workbook's syntax; empty for none
  int32_t ColumnSpan = 1, RowSpan = 1;             // a merged area from the cell
  int32_t ArrayColumns = 0, ArrayRows = 0;         // the area of an array formula
  // Rich text: where each run starts (1-based) and its font (none: the cell's); not owned.
  std::vector<std::pair<int32_t, TdxSpreadSheetFontHandle*>> Runs;
  String Hyperlink;  // the target of the first link in the text, as written
  bool HasContent() const { return Kind != TValueKind::None || !Formula.empty(); }
  // What one of its cells costs of the repeat budget: a formula is parsed again for every cell
  // it is repeated into, which takes about as long as making a hundred plain cells, so that the
  // budget bounds the time a repeat takes, not only the cells it makes.
  int64_t CellCost() const { return Formula.empty() ? 1 : 100; }
};

// The attributes of a table:table-cell that the reader uses, as UTF-8.
struct TCellAttributes {
  std::string ValueType, Value, DateValue, TimeValue, BooleanValue, StringValue, StyleName, Formula;
  bool HasValue = false, HasDateValue = false, HasTimeValue = false, HasBooleanValue = false,
       HasStringValue = false, HasRepeat = false, HasStyle = false, HasFormula = false;
  int64_t Repeat = 1;
  int64_t ColumnSpan = 1, RowSpan = 1, MatrixColumns = 0, MatrixRows = 0;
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
// --- conditional formats ----------------------------------------------------------------------

// The parameters of a function form's text: split at the commas outside quoted text and outside
// bracketed groups; an empty piece ends the list.
std::vector<std::string_view> ExtractConditionParams(std::string_view AText) {
  std::vector<std::string_view> result;
  size_t start = 0;
  int32_t depth = 0;
  char quote = 0;
  for (size_t i = 0; i <= AText.size(); ++i) {
    const char c = i < AText.size() ? AText[i] : ',';
    if (quote != 0) {
      // A doubled quote closes and at once reopens, so it stands for itself.
      if (c == quote && i < AText.size()) quote = 0;
      if (i < AText.size()) continue;
    }
    if (i < AText.size() && (c == '"' || c == '\'')) {
      quote = c;
    } else if (c == '(' || c == '{') {
      ++depth;
    } else if ((c == ')' || c == '}') && depth > 0) {
      --depth;
    } else if (c == ',' && (depth == 0 || i == AText.size())) {
      if (i == start) break;
      result.push_back(AText.substr(start, i - start));
      start = i + 1;
    }
  }
  return result;
}

// True when AValue has the function form ANAME(...): the text between the parenthesis and the
// value's last character gives the parameters.
bool IsConditionForm(std::string_view AValue, std::string_view AName,
                     std::vector<std::string_view>& AParams) {
  if (AValue.size() <= AName.size() + 1 || AValue.substr(0, AName.size()) != AName ||
      AValue[AName.size()] != '(')
    return false;
  AParams = ExtractConditionParams(AValue.substr(AName.size() + 1, AValue.size() - AName.size() - 2));
  return true;
}

// The areas of a target address: ranges parted by spaces (outside quoted sheet names), each
// with or without its sheet. None when a range does not read.
std::vector<TRect> ParseTargetAreas(std::string_view AText) {
  std::vector<TRect> result;
  size_t start = 0;
  bool quoted = false;
  for (size_t i = 0; i <= AText.size(); ++i) {
    if (i < AText.size() && AText[i] == '\'') quoted = !quoted;
    if (i < AText.size() && (quoted || AText[i] != ' ')) continue;
    if (i > start) {
      String sheet;
      TRect area;
      if (!TdxSpreadSheetODSFormula::ParseArea(platform::FromUtf8(AText.substr(start, i - start)), sheet,
                                               area))
        return {};
      result.push_back(area);
    }
    start = i + 1;
  }
  return result;
}

class TdxSpreadSheetODSReaderContentFileParser : public TdxSpreadSheetCustomPackedReaderParser {
 public:
  explicit TdxSpreadSheetODSReaderContentFileParser(TdxSpreadSheetODSReader* AOwner)
      : TdxSpreadSheetCustomPackedReaderParser(AOwner), FReader(AOwner) {}

  void Execute() override {
    std::unique_ptr<platform::Stream> stream = FReader->ReadXMLFile(u"content.xml");
    if (stream->Size() == 0) return;
    XmlReader reader(*stream);
    reader.ProhibitDocumentType = true;
    while (reader.Read() && reader.NodeType() != XmlNodeType::Element) {
    }
    if (reader.NodeType() != XmlNodeType::Element) return;
    // The content is pulled, so its two stages count the bytes read so far.
    TdxSpreadSheetCustomFilerProgressHelper& progress = FReader->ProgressHelper();
    FStream = stream.get();
    progress.BeginStage(stream->Size());
    bool stylesDone = false;
    auto finishStyles = [&] {
      if (stylesDone) return;
      stylesDone = true;
      progress.EndStage();
      progress.BeginStage(FStream->Size() - FStream->Position());
      FProgressAt = FStream->Position();
    };
    ForEachChild(reader, [&] {
      if (Is(reader, "automatic-styles", kOfficeNamespace)) {
        ReadAutomaticStyles(reader);
        finishStyles();
      } else if (Is(reader, "body", kOfficeNamespace)) {
        finishStyles();
        ForEachChild(reader, [&] {
          if (Is(reader, "spreadsheet", kOfficeNamespace))
            ReadSpreadSheet(reader);
          else
            reader.SkipElement();
        });
      } else {
        reader.SkipElement();
      }
    });
    finishStyles();
    progress.EndStage();
    while (reader.Read()) {  // the rest must still be well-formed
    }
    ResolveHyperlinks();
  }

  // Once every sheet exists: a place in the workbook ("#Sheet2.A1") as its reference, any other
  // target as written. A target the workbook refuses costs only its link's target.
  void ResolveHyperlinks() {
    for (auto& [target, link] : FHyperlinks) {
      String value = target;
      if (!target.empty() && target.front() == u'#') {
        value = TdxSpreadSheetODSFormula::Convert(u"of:=[" + target.substr(1) + u"]",
                                                  SpreadSheet()->FormatSettings());
        if (value.empty()) value = u"=" + target.substr(1);  // a name, or a sheet without a cell
      }
      try {
        link->SetValue(value);
      } catch (const EdxSpreadSheetReaderError&) {
        throw;
      } catch (const EdxSpreadSheetError& e) {
        DoError(e.Message(), MT::ssmtWarning);
      }
    }
    FHyperlinks.clear();
  }

 private:
  // The content's own styles join those of the styles part; a later style of a name wins.
  void ReadAutomaticStyles(XmlReader& AReader) {
    ForEachChild(AReader, [&] {
      int64_t budget = TdxSpreadSheetXMLDocument::MaxNodeCount;
      const std::unique_ptr<TdxSpreadSheetXMLNode> node = TdxSpreadSheetXMLNode::ReadElement(AReader, budget);
      FReader->Styles().ReadStyleElement(*node);
      FReader->DrawingStyles().ReadStyleElement(*node);
    });
  }

  // The cell style a name gives; none for a name the styles do not know and for the
  // workbook's default style, which cells have without one.
  TdxSpreadSheetCellStyleHandle* FindCellStyle(const std::string& AName) {
    TdxSpreadSheetCellStyleHandle* style = FReader->Styles().FindCellStyle(AName);
    // The common style the workbook's default was made from is that default, though it was
    // interned as a style of its own before.
    TdxSpreadSheetCellStyleHandle* defaultStyle = SpreadSheet()->CellStyles().DefaultStyle();
    if (style == nullptr || style == defaultStyle ||
        (style->Key() == defaultStyle->Key() && style->IsEqual(defaultStyle)))
      return nullptr;
    return style;
  }

  // --- conditional formats --------------------------------------------------------------------

  using TCFRule = TdxSpreadSheetCustomConditionalFormattingRule;

  // Each child of "calcext:conditional-formats" holds the rules of one target. A rule that does
  // not read costs only itself: a warning, and the rest of the document is read.
  void ReadConditionalFormats(XmlReader& AReader, TdxSpreadSheetTableView& AView) {
    ForEachChild(AReader, [&] {
      int64_t budget = TdxSpreadSheetXMLDocument::MaxNodeCount;
      const std::unique_ptr<TdxSpreadSheetXMLNode> node = TdxSpreadSheetXMLNode::ReadElement(AReader, budget);
      if (!node->Is("conditional-format", kCalcExtNamespace)) return;
      const std::string* target = node->FindAttrNs("target-range-address", kCalcExtNamespace);
      const std::vector<TRect> areas = target != nullptr ? ParseTargetAreas(*target) : std::vector<TRect>();
      if (areas.empty()) return;  // a rule over no cells shows nothing
      for (int32_t i = 0; i < node->Count(); ++i) {
        const TdxSpreadSheetXMLNode& child = *node->Items(i);
        try {
          ReadConditionalFormatRule(child, AView, areas);
        } catch (const platform::Exception& E) {
          DoError(E.Message(), MT::ssmtWarning);
        }
      }
    });
  }

  static std::string CFAttr(const TdxSpreadSheetXMLNode& ANode, std::string_view AName) {
    const std::string* value = ANode.FindAttrNs(AName, kCalcExtNamespace);
    return value != nullptr ? *value : std::string();
  }

  // The text of a condition's formula in the workbook's syntax; a text that does not convert
  // raises, so that its rule is left out.
  String ConvertCondition(std::string_view AText) {
    const String text = platform::FromUtf8(AText);
    const String result = TdxSpreadSheetODSFormula::Convert(u"of:=" + text, SpreadSheet()->FormatSettings());
    if (result.empty())
      throw platform::Exception(
          platform::Format(platform::GetResourceString(sdxODSErrorInvalidCondition), {text}));
    return result;
  }

  // Adds the rule of one element, set up inside one update; a rule whose settings do not read
  // is removed again.
  template <typename TRule, typename TProc>
  TRule* AddRule(TdxSpreadSheetTableView& AView, const std::vector<TRect>& AAreas, TProc&& AProc) {
    TRule* rule = AView.ConditionalFormatting().template Add<TRule>(AAreas);
    try {
      rule->BeginUpdate();
      platform::TryFinally([&] { AProc(*rule); }, [&] { rule->EndUpdate(); });
    } catch (...) {
      AView.ConditionalFormatting().Remove(rule);
      throw;
    }
    return rule;
  }

  TCFRule* ReadConditionalFormatRule(const TdxSpreadSheetXMLNode& ANode, TdxSpreadSheetTableView& AView,
                                     const std::vector<TRect>& AAreas) {
    if (ANode.Is("condition", kCalcExtNamespace)) return ReadCondition(ANode, AView, AAreas);
    if (ANode.Is("color-scale", kCalcExtNamespace)) return ReadColorScale(ANode, AView, AAreas);
    if (ANode.Is("data-bar", kCalcExtNamespace)) return ReadDataBar(ANode, AView, AAreas);
    if (ANode.Is("icon-set", kCalcExtNamespace)) return ReadIconSet(ANode, AView, AAreas);
    return nullptr;  // date conditions and other kinds
  }

  TCFRule* ReadCondition(const TdxSpreadSheetXMLNode& ANode, TdxSpreadSheetTableView& AView,
                         const std::vector<TRect>& AAreas) {
    using TB = TdxSpreadSheetConditionalFormattingRuleTopBottomValues;
    using Average = TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage;
    using AverageOp = TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverageComparisonOperator;
    using CellIs = TdxSpreadSheetConditionalFormattingRuleCellIs;
    using Op = TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator;
    const std::string value = CFAttr(ANode, "value");
    TdxSpreadSheetCellStyleHandle* style = FReader->Styles().FindCellStyle(CFAttr(ANode, "apply-style-name"));
    auto styled = [style](TdxSpreadSheetConditionalFormattingRuleStyleBased& ARule) {
      if (style != nullptr) ARule.Style().SetHandle(style);
    };
    std::vector<std::string_view> params;
    if (IsConditionForm(value, "formula-is", params) && !params.empty()) {
      const String expression = ConvertCondition(params[0]);
      return AddRule<TdxSpreadSheetConditionalFormattingRuleExpression>(AView, AAreas, [&](auto& ARule) {
        styled(ARule);
        ARule.SetExpression(expression);
      });
    }
    // "top-elements" and "bottom-elements" are the names producers write for the rank forms.
    struct TRankForm {
      std::string_view Name;
      TB::TDirection Direction;
      TB::TValueType ValueType;
    };
    static constexpr TRankForm kRankForms[] = {
        {"top", TB::TDirection::tbvdTop, TB::TValueType::tbvvtRank},
        {"top-elements", TB::TDirection::tbvdTop, TB::TValueType::tbvvtRank},
        {"top-percent", TB::TDirection::tbvdTop, TB::TValueType::tbvvtPercent},
        {"bottom", TB::TDirection::tbvdBottom, TB::TValueType::tbvvtRank},
        {"bottom-elements", TB::TDirection::tbvdBottom, TB::TValueType::tbvvtRank},
        {"bottom-percent", TB::TDirection::tbvdBottom, TB::TValueType::tbvvtPercent},
    };
    for (const TRankForm& form : kRankForms)
      if (IsConditionForm(value, form.Name, params) && !params.empty()) {
        int32_t rank = 10;
        const std::string_view text = Trim(params[0]);
        if (int32_t parsed = 0; std::from_chars(text.data(), text.data() + text.size(), parsed).ptr ==
                                    text.data() + text.size() &&
                                !text.empty())
          rank = parsed;
        return AddRule<TB>(AView, AAreas, [&](TB& ARule) {
          styled(ARule);
          ARule.SetDirection(form.Direction);
          ARule.SetValueType(form.ValueType);
          ARule.SetValue(rank);
        });
      }
    if (value == "duplicate")
      return AddRule<TdxSpreadSheetConditionalFormattingRuleDuplicateValues>(AView, AAreas, styled);
    if (value == "unique")
      return AddRule<TdxSpreadSheetConditionalFormattingRuleUniqueValues>(AView, AAreas, styled);
    static constexpr std::pair<std::string_view, AverageOp> kAverages[] = {
        {"above-average", AverageOp::abacoAboveAverage},
        {"above-equal-average", AverageOp::abacoAboveOrEqualAverage},
        {"below-average", AverageOp::abacoBelowAverage},
        {"below-equal-average", AverageOp::abacoBelowOrEqualAverage},
    };
    for (const auto& [name, op] : kAverages)
      if (value == name)
        return AddRule<Average>(AView, AAreas, [&, op = op](Average& ARule) {
          styled(ARule);
          ARule.SetComparisonOperator(op);
        });
    // The longest operator the value starts with, with something after it.
    static constexpr std::pair<std::string_view, Op> kOperators[] = {
        {">=", Op::cicoGreaterThanOrEqual}, {"<=", Op::cicoLessThanOrEqual},
        {"!=", Op::cicoNotEqual},           {"=", Op::cicoEqual},
        {">", Op::cicoGreaterThan},         {"<", Op::cicoLessThan},
    };
    for (const auto& [name, op] : kOperators)
      if (value.size() >= name.size() && value.compare(0, name.size(), name) == 0) {
        if (value.size() == name.size()) return nullptr;
        const String expression = ConvertCondition(std::string_view(value).substr(name.size()));
        return AddRule<CellIs>(AView, AAreas, [&, op = op](CellIs& ARule) {
          styled(ARule);
          ARule.SetComparisonOperator(op);
          ARule.SetExpression(expression);
        });
      }
    const bool between = IsConditionForm(value, "between", params);
    if ((between || IsConditionForm(value, "not-between", params)) && params.size() == 2) {
      const String first = ConvertCondition(params[0]), second = ConvertCondition(params[1]);
      return AddRule<CellIs>(AView, AAreas, [&](CellIs& ARule) {
        styled(ARule);
        ARule.SetComparisonOperator(between ? Op::cicoBetween : Op::cicoNotBetween);
        ARule.SetExpression(first);
        ARule.SetExpression2(second);
      });
    }
    return nullptr;
  }

  // One scale entry: its type, and a value as that type reads it.
  void ReadStop(const TdxSpreadSheetXMLNode& ANode,
                TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& AStop) {
    using VT = TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType;
    const std::string type = CFAttr(ANode, "type");
    const std::string value = CFAttr(ANode, "value");
    VT valueType = VT::cssvtLimitValue;
    if (type == "number")
      valueType = VT::cssvtValue;
    else if (type == "percent")
      valueType = VT::cssvtPercent;
    else if (type == "formula")
      valueType = VT::cssvtFormula;
    else if (type == "percentile")
      valueType = VT::cssvtPercentile;
    AStop.SetValueType(valueType);
    switch (valueType) {
      case VT::cssvtValue: {
        double number = 0;
        if (!ParseDouble(value, number)) number = 0;
        AStop.SetValue(platform::Variant(number));
        break;
      }
      case VT::cssvtPercent:
      case VT::cssvtPercentile: {
        double number = 0;
        if (!ParseDouble(value, number)) number = 0;
        AStop.SetValue(int64_t{platform::TruncToInt32(number)});
        break;
      }
      case VT::cssvtFormula:
        // The value is written with its leading "=".
        AStop.SetValue(platform::Variant(ConvertCondition(value.empty() ? value : value.substr(1))));
        break;
      default:
        break;
    }
  }

  TCFRule* ReadColorScale(const TdxSpreadSheetXMLNode& ANode, TdxSpreadSheetTableView& AView,
                          const std::vector<TRect>& AAreas) {
    auto fill = [&](TdxSpreadSheetConditionalFormattingRuleCustomColorScale& ARule) {
      for (int32_t i = 0; i < ANode.Count(); ++i) {
        auto* stop = static_cast<TdxSpreadSheetConditionalFormattingRuleColorScaleStop*>(ARule.GetStop(i));
        ReadStop(*ANode.Items(i), *stop);
        stop->SetColor(TdxSpreadSheetODSHelper::StringToColor(CFAttr(*ANode.Items(i), "color")));
      }
    };
    if (ANode.Count() == 2)
      return AddRule<TdxSpreadSheetConditionalFormattingRuleTwoColorScale>(AView, AAreas, fill);
    if (ANode.Count() == 3)
      return AddRule<TdxSpreadSheetConditionalFormattingRuleThreeColorScale>(AView, AAreas, fill);
    return nullptr;
  }

  TCFRule* ReadDataBar(const TdxSpreadSheetXMLNode& ANode, TdxSpreadSheetTableView& AView,
                       const std::vector<TRect>& AAreas) {
    using DataBar = TdxSpreadSheetConditionalFormattingRuleDataBar;
    using Axis = TdxSpreadSheetConditionalFormattingRuleDataBarAxisPosition;
    return AddRule<DataBar>(AView, AAreas, [&](DataBar& ARule) {
      const std::string axis = CFAttr(ANode, "axis-position");
      ARule.Style().SetAxisPosition(axis == "middle" ? Axis::dbapMidpoint
                                    : axis == "none" ? Axis::dbapNone
                                                     : Axis::dbapAuto);
      const std::string* axisColor = ANode.FindAttrNs("axis-color", kCalcExtNamespace);
      ARule.Style().SetAxisColor(axisColor != nullptr ? TdxSpreadSheetODSHelper::StringToColor(*axisColor)
                                                      : clNone);
      ARule.Style().SetNegativeBarColor(
          TdxSpreadSheetODSHelper::StringToColor(CFAttr(ANode, "negative-color")));
      const std::string* positive = ANode.FindAttrNs("positive-color", kCalcExtNamespace);
      // Without a colour of its own a bar is blue (RGB 00 8B EF).
      ARule.Style().SetPositiveBarColor(
          positive != nullptr ? TdxSpreadSheetODSHelper::StringToColor(*positive) : TColor{0xEF8B00});
      ARule.Style().SetFillMode(TdxSpreadSheetConditionalFormattingRuleDataBarFillMode::dbfmGradient);
      if (ANode.Count() > 0) ReadStop(*ANode.Items(0), *ARule.MinValue());
      if (ANode.Count() > 1) ReadStop(*ANode.Items(1), *ARule.MaxValue());
    });
  }

  TCFRule* ReadIconSet(const TdxSpreadSheetXMLNode& ANode, TdxSpreadSheetTableView& AView,
                       const std::vector<TRect>& AAreas) {
    using IconSet = TdxSpreadSheetConditionalFormattingRuleIconSet;
    const String preset = platform::FromUtf8(CFAttr(ANode, "icon-set-type"));
    IconSet* rule = AddRule<IconSet>(AView, AAreas, [&](IconSet& ARule) {
      ARule.SetPresetName(preset);
      // An icon set with fewer entries than its icons is incomplete: it is left out.
      if (ANode.Count() < ARule.StopCount())
        throw platform::Exception(
            platform::Format(platform::GetResourceString(sdxODSErrorInvalidCondition), {preset}));
      for (int32_t i = 0; i < ARule.StopCount(); ++i) ReadStop(*ANode.Items(i), *ARule.GetStop(i));
    });
    return rule;
  }

  struct TTable {
    String Caption;
    TdxSpreadSheetTableView* View = nullptr;
    int64_t RowIndex = 0;
    int64_t ColumnIndex = 0;
    bool Linked = false;
    bool OverflowReported = false;
    bool Protected = false;
    std::string StyleName, PrintRanges;
    int32_t RowGroupLevel = 0, ColumnGroupLevel = 0;
    struct TGroup {
      int32_t Level, Start, Finish;
      bool operator<(const TGroup& AOther) const {
        return std::tie(Level, Start) < std::tie(AOther.Level, AOther.Start);
      }
    };
    std::vector<TGroup> RowGroups, ColumnGroups;
    std::unique_ptr<TdxSpreadSheetODSReaderDrawingObjects> Drawing;  // made with the first object
    // The columns' default cell styles as runs in column order: each run ends (exclusive) at its
    // first value; none for the workbook's default style.
    std::vector<std::pair<int64_t, TdxSpreadSheetCellStyleHandle*>> ColumnCellStyles;

    // The run holding AColumn; the end of the runs read when beyond them.
    size_t ColumnStyleRun(int64_t AColumn) const {
      const auto it = std::upper_bound(ColumnCellStyles.begin(), ColumnCellStyles.end(), AColumn,
                                       [](int64_t AValue, const auto& ARun) { return AValue < ARun.first; });
      return static_cast<size_t>(it - ColumnCellStyles.begin());
    }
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
      else if (Is(AReader, "named-expressions", kTableNamespace) ||
               Is(AReader, "database-ranges", kTableNamespace))
        ReadNames(AReader, nullptr);
      else
        AReader.SkipElement();
    });
    AddNames();
  }

  // A name waits until every sheet exists, so that it may refer to sheets read after it.
  struct TName {
    String Caption;
    String Reference;  // in the workbook's syntax, without "="
    TdxSpreadSheetTableView* Scope = nullptr;
  };

  void ReadNames(XmlReader& AReader, TdxSpreadSheetTableView* AScope) {
    ForEachChild(AReader, [&] {
      const bool range = Is(AReader, "named-range", kTableNamespace);
      const bool expression = Is(AReader, "named-expression", kTableNamespace);
      const bool database = Is(AReader, "database-range", kTableNamespace);
      if (!range && !expression && !database) {
        AReader.SkipElement();
        return;
      }
      std::string caption, text;
      ForEachAttribute(AReader, kTableNamespace, [&](std::string_view AName, std::string_view AValue) {
        if (AName == "name")
          caption = AValue;
        else if ((range && AName == "cell-range-address") || (database && AName == "target-range-address") ||
                 (expression && AName == "expression"))
          text = AValue;
      });
      AReader.SkipElement();
      // The unnamed ranges a producer keeps for its filters are no names of the user's.
      if (caption.empty() || caption.rfind("__Anonymous_Sheet_DB__", 0) == 0) return;
      const String source = platform::FromUtf8(text);
      String reference;
      if (!text.empty()) {
        // An expression may come without its namespace prefix ("0.25", "[.A1]*2"), which
        // LibreOffice writes: it is then of the document's own formula syntax.
        String formula = u"of:=[" + source + u"]";
        if (expression) {
          const bool prefixed = source.rfind(u"of:", 0) == 0 || source.rfind(u"oooc:", 0) == 0 ||
                                source.find(u":=") != String::npos;
          formula = prefixed ? source : u"of:=" + (source.front() == u'=' ? source.substr(1) : source);
        }
        reference = TdxSpreadSheetODSFormula::Convert(formula, SpreadSheet()->FormatSettings());
        if (reference.empty()) {
          DoErrorFmt(platform::GetResourceString(sdxODSErrorInvalidFormula), {source}, MT::ssmtWarning);
          return;
        }
        reference.erase(0, 1);
      }
      FNames.push_back({platform::FromUtf8(caption), reference, AScope});
    });
  }

  // A name the workbook refuses (a caption that is no name, a second name of a caption in one
  // scope) costs only itself.
  void AddNames() {
    for (const TName& name : FNames) {
      try {
        SpreadSheet()->DefinedNames().Add(name.Caption, name.Reference, name.Scope);
      } catch (const EdxSpreadSheetReaderError&) {
        throw;
      } catch (const EdxSpreadSheetError& e) {
        DoError(e.Message(), MT::ssmtWarning);
      }
    }
    FNames.clear();
  }

  void ReadCalculationSettings(XmlReader& AReader) {
    bool iterative = false;
    int64_t steps = 100;
    ForEachChild(AReader, [&] {
      if (Is(AReader, "iteration", kTableNamespace)) {
        ForEachAttribute(AReader, kTableNamespace, [&](std::string_view AName, std::string_view AValue) {
          if (AName == "status") iterative = Trim(AValue) == "enable";
          if (AName == "steps") steps = std::clamp<int64_t>(ParseCount(AValue), 1, 32767);
        });
      } else if (Is(AReader, "null-date", kTableNamespace)) {
        bool is1904 = false;
        ForEachAttribute(AReader, kTableNamespace, [&](std::string_view AName, std::string_view AValue) {
          if (AName == "date-value") is1904 = Trim(AValue).substr(0, 10) == "1904-01-01";
        });
        SpreadSheet()->OptionsView().SetDateTimeSystem(is1904 ? TdxSpreadSheetDateTimeSystem::dts1904
                                                              : TdxSpreadSheetDateTimeSystem::dts1900);
      }
      AReader.SkipElement();
    });
    SpreadSheet()->OptionsBehavior().IterativeCalculation = iterative;
    SpreadSheet()->OptionsBehavior().SetIterativeCalculationMaxCount(static_cast<int32_t>(steps));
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
      else if (AName == "print-ranges")
        table.PrintRanges = AValue;
    });
    try {
      ForEachChild(AReader, [&] {
        if (table.Linked) {
          AReader.SkipElement();
        } else if (Is(AReader, "table-source", kTableNamespace)) {
          // A linked table shows another file's data: it is not read, and makes no sheet.
          table.Linked = true;
          AReader.SkipElement();
        } else if (Is(AReader, "conditional-formats", kCalcExtNamespace)) {
          TdxSpreadSheetTableView* view = View(table);
          if (view != nullptr)
            ReadConditionalFormats(AReader, *view);
          else
            AReader.SkipElement();
        } else if (Is(AReader, "named-expressions", kTableNamespace)) {
          TdxSpreadSheetTableView* view = View(table);
          if (view != nullptr)
            ReadNames(AReader, view);
          else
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
    if (table.Drawing != nullptr) table.Drawing->Finish();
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
      if (const TdxSpreadSheetODSReaderTableStyle* style =
              FReader->Styles().FindTableStyle(ATable.StyleName)) {
        if (style->PageStyle != nullptr) style->PageStyle->ApplyTo(ATable.View->OptionsPrint());
        if (!style->Visible) ATable.View->SetVisible(false);
      }
    }
    return ATable.View;
  }

  void EndTable(TTable& ATable) {
    const bool open = ATable.View != nullptr;
    if (!open) View(ATable);  // an empty table is still a sheet
    if (ATable.View != nullptr) {
      if (!ATable.PrintRanges.empty()) ReadPrintRanges(ATable);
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

  // Every range of the list (ranges are separated by blanks) is a range of the sheet's print
  // area; a list with a range that does not read is kept out whole, with a warning.
  void ReadPrintRanges(TTable& ATable) {
    const String text = platform::FromUtf8(Trim(ATable.PrintRanges));
    std::vector<TRect> areas;
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find(u' ', at);
      if (end == String::npos) end = text.size();
      if (end > at) {
        String sheet;
        TRect area;
        if (!TdxSpreadSheetODSFormula::ParseArea(StringView(text).substr(at, end - at), sheet, area)) {
          DoErrorFmt(platform::GetResourceString(sdxODSErrorInvalidFormula), {text}, MT::ssmtWarning);
          return;
        }
        areas.push_back(area);
      }
      at = end + 1;
    }
    if (areas.empty()) {
      DoErrorFmt(platform::GetResourceString(sdxODSErrorInvalidFormula), {text}, MT::ssmtWarning);
      return;
    }
    ATable.View->OptionsPrint().Source().Area().SetRects(areas);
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
    } else if (name == "shapes") {
      ForEachChild(AReader, [&] { ReadDrawingElement(AReader, ATable, -1, -1); });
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
    TdxSpreadSheetCellStyleHandle* cellStyle = nullptr;
    ForEachAttribute(AReader, kTableNamespace, [&](std::string_view AName, std::string_view AValue) {
      if (AName == "number-columns-repeated")
        count = ParseCount(AValue);
      else if (AName == "visibility")
        hidden = Trim(AValue) == "collapse";
      else if (AName == "style-name")
        style = FReader->Styles().FindColumnStyle(AValue);
      else if (AName == "default-cell-style-name")
        cellStyle = FindCellStyle(std::string(AValue));
    });
    AReader.SkipElement();
    const int64_t room = int64_t{dxSpreadSheetMaxColumnCount} - ATable.ColumnIndex;
    if (count > room) {
      ReportOverflow(ATable);
      count = std::max<int64_t>(room, 0);
    }
    if (count > 0) {
      if (!ATable.ColumnCellStyles.empty() && ATable.ColumnCellStyles.back().second == cellStyle)
        ATable.ColumnCellStyles.back().first = ATable.ColumnIndex + count;
      else
        ATable.ColumnCellStyles.emplace_back(ATable.ColumnIndex + count, cellStyle);
    }
    const bool sized = style != nullptr && !style->IsDefault();
    if ((hidden || sized || cellStyle != nullptr) && count > 0 && View(ATable) != nullptr)
      for (int64_t i = 0; i < count; ++i) {
        TdxSpreadSheetTableColumn* column =
            ATable.View->Columns().CreateItem(static_cast<int32_t>(ATable.ColumnIndex + i));
        if (cellStyle != nullptr) column->Style().SetHandle(cellStyle);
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
    TdxSpreadSheetCellStyleHandle* cellStyle = nullptr;
    ForEachAttribute(AReader, kTableNamespace, [&](std::string_view AName, std::string_view AValue) {
      if (AName == "number-rows-repeated")
        count = ParseCount(AValue);
      else if (AName == "visibility")
        hidden = Trim(AValue) == "collapse";
      else if (AName == "style-name")
        style = FReader->Styles().FindRowStyle(AValue);
      else if (AName == "default-cell-style-name")
        cellStyle = FindCellStyle(std::string(AValue));
    });
    // A height the sheet gives its rows anyway sizes nothing: other programs end a sheet with a
    // million rows of such a style, which would otherwise each be written with a height of its own.
    const bool sized = style != nullptr && !style->IsDefault() &&
                       !(View(ATable) != nullptr && style->Size == ATable.View->Rows().DefaultSize());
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
    FRowCellStyle = cellStyle;
    int64_t column = 0;
    bool columnsReported = false;
    ForEachChild(AReader, [&] { ReadCell(AReader, ATable, column, columnsReported); });
    cellStyle = FRowCellStyle;
    // A formula repeated across the row costs the budget for every cell after its first.
    for (TCellData& cell : FCells) {
      if (cell.Count <= 1 || cell.Formula.empty()) continue;
      const int64_t extra = (cell.Count - 1) * cell.CellCost();
      if (FRepeatBudget < extra) {
        DoErrorFmt(platform::GetResourceString(sdxODSErrorTooManyRepeats), {ATable.Caption}, MT::ssmtWarning);
        cell.Count = static_cast<int32_t>(1 + std::max<int64_t>(FRepeatBudget, 0) / cell.CellCost());
      }
      FRepeatBudget -= (cell.Count - 1) * cell.CellCost();
    }
    int64_t costPerRow = cellStyle != nullptr ? 1 : 0;  // a styled row costs a row object, like a cell
    for (const TCellData& cell : FCells) costPerRow += cell.Count * cell.CellCost();
    if ((hidden || sized || costPerRow > 0) && View(ATable) != nullptr) {
      // The size and visibility of the repeated rows are one run, however many they are; the
      // rows made below for a style or cells take it from the run.
      if (sized || hidden) {
        TdxSpreadSheetTableItemState state;
        if (sized) state = {style->Size, false, true, true};
        state.Visible = !hidden;
        const int64_t last = std::min<int64_t>(ATable.RowIndex + count - 1, dxSpreadSheetMaxRowIndex);
        ATable.View->Rows().SetItemsState(static_cast<int32_t>(ATable.RowIndex), static_cast<int32_t>(last),
                                          state);
      }
      for (int64_t i = 0; i < count && (costPerRow > 0 || cellStyle != nullptr); ++i) {
        if (i > 0 && costPerRow > 0) {
          if (FRepeatBudget < costPerRow) {
            DoErrorFmt(platform::GetResourceString(sdxODSErrorTooManyRepeats), {ATable.Caption},
                       MT::ssmtWarning);
            if (!hidden && !sized) break;
            costPerRow = 0;  // the remaining repeats keep only their size and visibility
            cellStyle = nullptr;
            FCells.clear();
          } else {
            FRepeatBudget -= costPerRow;
          }
        }
        const int32_t rowIndex = static_cast<int32_t>(ATable.RowIndex + i);
        // A row object only for a row with a style of its own: a row of one plain cell is held
        // by the row list without one, and its size and visibility are its run's.
        TdxSpreadSheetTableRow* row = nullptr;
        if (cellStyle != nullptr) {
          row = ATable.View->Rows().CreateItem(rowIndex);
          row->Style().SetHandle(cellStyle);
        }
        for (const TCellData& cell : FCells) ApplyCell(*ATable.View, rowIndex, row, cell);
      }
    }
    ATable.RowIndex += count;
    ReportProgress();
  }

  void ReportProgress() {
    const int64_t position = FStream->Position();
    if (position <= FProgressAt) return;
    FReader->ProgressHelper().NextTask(position - FProgressAt);
    FProgressAt = position;
  }

  // ARow: the row's object, none for a row without one.
  void ApplyCell(TdxSpreadSheetTableView& AView, int32_t ARowIndex, TdxSpreadSheetTableRow* ARow,
                 const TCellData& AData) {
    TdxSpreadSheetSharedString* text = nullptr;
    if (AData.Kind == TValueKind::String && !AData.Runs.empty()) {
      TdxSpreadSheetFormattedSharedString* formatted = FReader->CreateFormattedSharedString(AData.Text);
      for (const auto& [start, font] : AData.Runs)
        if (start <= static_cast<int32_t>(AData.Text.size())) formatted->Runs().Add(start, font);
      formatted->CalculateHash();
      text = FReader->AddFormattedSharedString(formatted);
    } else if (AData.Kind == TValueKind::String) {
      text = FReader->AddSharedString(AData.Text);
    }
    for (int32_t i = 0; i < AData.Count; ++i) {
      TdxSpreadSheetCell* cell = ARow != nullptr ? ARow->CreateCell(AData.Column + i)
                                                 : AView.Rows().CreateCell(ARowIndex, AData.Column + i);
      if (AData.Style != nullptr) cell->SetStyleHandle(AData.Style);
      switch (AData.Kind) {
        case TValueKind::Float:
          cell->SetAsFloat(AData.Number);
          break;
        case TValueKind::Currency:
          cell->SetAsCurrency(AData.Number);
          // A currency value takes the default currency format; the file's own number style wins.
          if (AData.Style != nullptr && AData.Style->DataFormat() != nullptr &&
              AData.Style->DataFormat()->FormatCodeID() != 0)
            cell->SetStyleHandle(AData.Style);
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
      if (!AData.Hyperlink.empty())
        if (TdxSpreadSheetHyperlink* link = AView.Hyperlinks().Add(cell->RowIndex(), cell->ColumnIndex()))
          FHyperlinks.emplace_back(AData.Hyperlink, link);
      if (!AData.Formula.empty()) {
        const bool array = AData.ArrayColumns > 0 || AData.ArrayRows > 0;
        TRect area = cxInvalidRect;
        if (array) {
          const int32_t column = cell->ColumnIndex(), row = cell->RowIndex();
          area = TRect{column, row,
                       std::min(column + std::max(AData.ArrayColumns, 1) - 1, dxSpreadSheetMaxColumnIndex),
                       std::min(row + std::max(AData.ArrayRows, 1) - 1, dxSpreadSheetMaxRowIndex)};
        }
        FReader->Formulas().Add(cell, AData.Formula, array, false, area);
      }
    }
    if (AData.ColumnSpan > 1 || AData.RowSpan > 1) {
      const int32_t column = AData.Column, row = ARowIndex;
      const TRect area{column, row, std::min(column + AData.ColumnSpan - 1, dxSpreadSheetMaxColumnIndex),
                       std::min(row + AData.RowSpan - 1, dxSpreadSheetMaxRowIndex)};
      // Two merges over one cell would leave the sheet unable to say which one it belongs to.
      if (!AView.MergedCells().HasItemsInArea(area)) AView.MergedCells().Add(area);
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
      } else if (AName == "style-name") {
        a.StyleName = AValue;
        a.HasStyle = true;
      } else if (AName == "formula") {
        a.Formula = AValue;
        a.HasFormula = true;
      } else if (AName == "number-columns-spanned") {
        a.ColumnSpan = ParseCount(AValue);
      } else if (AName == "number-rows-spanned") {
        a.RowSpan = ParseCount(AValue);
      } else if (AName == "number-matrix-columns-spanned") {
        a.MatrixColumns = ParseCount(AValue);
      } else if (AName == "number-matrix-rows-spanned") {
        a.MatrixRows = ParseCount(AValue);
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
    // on like any cell, and what it holds (a value typed under a merge, a formula, a style) is
    // the cell's own, as the format stores it; it spans nothing.
    if (covered) a.ColumnSpan = a.RowSpan = 1;
    if (a.Repeat == 0) {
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
    bool hasChildren = false;
    FRuns.clear();
    FTextLength = 0;
    FHyperlink.clear();
    ForEachChild(AReader, [&] {
      hasChildren = true;
      if (Is(AReader, "p", kTextNamespace)) {
        // Paragraphs are lines of the cell's text, joined by a line feed as a typed line break is.
        if (hasText) {
          text += "\n";
          FTextLength += 1;
        }
        hasText = true;
        ReadParagraph(AReader, text);
      } else {
        ReadDrawingElement(AReader, ATable, ATable.RowIndex, AColumn);
      }
    });
    TCellData data;
    data.Column = static_cast<int32_t>(AColumn);
    data.Count = static_cast<int32_t>(a.Repeat);
    if (a.HasStyle) data.Style = FindCellStyle(a.StyleName);
    SetValue(data, a, text, hasText);
    // Runs belong to the cell's own text only, and only when one of them changes the font.
    if (data.Kind == TValueKind::String && !a.HasStringValue &&
        std::any_of(FRuns.begin(), FRuns.end(), [](const auto& ARun) { return ARun.second != nullptr; }))
      data.Runs = FRuns;
    if (!FHyperlink.empty()) data.Hyperlink = platform::FromUtf8(FHyperlink);
    if (a.HasFormula) {
      data.Formula =
          TdxSpreadSheetODSFormula::Convert(platform::FromUtf8(a.Formula), SpreadSheet()->FormatSettings());
      // A formula that does not convert, or is longer than a formula may be, costs only itself:
      // the cell keeps its stored value.
      if (data.Formula.size() > static_cast<size_t>(dxSpreadSheetMaxFormulaLength)) data.Formula.clear();
      if (data.Formula.empty())
        DoErrorFmt(platform::GetResourceString(sdxODSErrorInvalidFormula), {platform::FromUtf8(a.Formula)},
                   MT::ssmtWarning);
    }
    if (!a.HasRepeat || a.Repeat == 1) {
      data.ColumnSpan = static_cast<int32_t>(std::min<int64_t>(a.ColumnSpan, dxSpreadSheetMaxColumnCount));
      data.RowSpan = static_cast<int32_t>(std::min<int64_t>(a.RowSpan, dxSpreadSheetMaxRowCount));
      data.ArrayColumns =
          static_cast<int32_t>(std::min<int64_t>(a.MatrixColumns, dxSpreadSheetMaxColumnCount));
      data.ArrayRows = static_cast<int32_t>(std::min<int64_t>(a.MatrixRows, dxSpreadSheetMaxRowCount));
      // Only the first cell of a matrix holds its formula; a spanned count without one is none.
      if (data.Formula.empty()) data.ArrayColumns = data.ArrayRows = 0;
    }
    AColumn += a.Repeat;
    // A long run of empty styled cells that begins a row without a style of its own styles the
    // row instead: producers write a formatted row that way.
    if (!data.HasContent() && !hasChildren && data.Style != nullptr && data.Count > 100 && data.Column == 0 &&
        FRowCellStyle == nullptr) {
      FRowCellStyle = data.Style;
      return;
    }
    if (!data.HasContent() && (data.Style == nullptr || data.Style == FRowCellStyle) &&
        data.ColumnSpan <= 1 && data.RowSpan <= 1)
      return;
    // A cell without a style of its own, in a row without one, is formatted by its column's
    // default cell style ("0.00" columns show 1.50); a repeat over columns of other defaults
    // takes each column's. An empty cell is left to the column, which has the style already.
    if (!a.HasStyle && FRowCellStyle == nullptr && data.HasContent() && !ATable.ColumnCellStyles.empty()) {
      const int64_t end = int64_t{data.Column} + data.Count;
      for (int64_t column = data.Column; column < end;) {
        const size_t run = ATable.ColumnStyleRun(column);
        const bool inRun = run < ATable.ColumnCellStyles.size();
        const int64_t pieceEnd = inRun ? std::min(end, ATable.ColumnCellStyles[run].first) : end;
        TCellData piece = data;
        piece.Column = static_cast<int32_t>(column);
        piece.Count = static_cast<int32_t>(pieceEnd - column);
        piece.Style = inRun ? ATable.ColumnCellStyles[run].second : nullptr;
        FCells.push_back(std::move(piece));
        column = pieceEnd;
      }
      return;
    }
    FCells.push_back(std::move(data));
  }

  // A picture, shape, text box or comment of the sheet: anchored to the cell at ARow and AColumn,
  // or to no cell when ARow is negative. Other elements are passed over. The cell being read
  // keeps its own text and runs.
  void ReadDrawingElement(XmlReader& AReader, TTable& ATable, int64_t ARow, int64_t AColumn) {
    using TKind = TdxSpreadSheetODSDrawingElement::TKind;
    TdxSpreadSheetODSDrawingElement element;
    const std::string_view ns = AReader.NamespaceURIUtf8(), name = AReader.LocalNameUtf8();
    const bool frame = ns == kDrawNamespace && name == "frame";
    if (frame)
      element.Kind = TKind::Picture;
    else if (ns == kDrawNamespace && name == "custom-shape")
      element.Kind = TKind::Shape;
    else if (ns == kOfficeNamespace && name == "annotation")
      element.Kind = TKind::Comment;
    else
      return AReader.SkipElement();
    element.LocalName = name;
    if (AReader.MoveToFirstAttribute()) {
      do {
        const std::string_view prefix = TdxSpreadSheetODSDrawingElement::PrefixOf(AReader.NamespaceURIUtf8());
        if (!prefix.empty())
          element.Attributes[std::string(prefix) + ":" + std::string(AReader.LocalNameUtf8())] =
              AReader.ValueUtf8();
      } while (AReader.MoveToNextAttribute());
      AReader.MoveToElement();
    }
    std::vector<std::pair<int32_t, TdxSpreadSheetFontHandle*>> cellRuns;
    std::string cellHyperlink;
    std::swap(cellRuns, FRuns);
    std::swap(cellHyperlink, FHyperlink);
    const int64_t cellTextLength = std::exchange(FTextLength, 0);
    auto restore = [&] {
      std::swap(cellRuns, FRuns);
      std::swap(cellHyperlink, FHyperlink);
      FTextLength = cellTextLength;
    };
    platform::TryFinally(
        [&] {
          auto paragraph = [&] {
            if (element.HasParagraph) {
              element.Text += "\n";
              FTextLength += 1;
            } else {
              element.HasParagraph = true;
              ForEachAttribute(AReader, kTextNamespace, [&](std::string_view AName, std::string_view AValue) {
                if (AName == "style-name") element.ParagraphStyle = AValue;
              });
            }
            ReadParagraph(AReader, element.Text);
          };
          ForEachChild(AReader, [&] {
            if (frame && Is(AReader, "image", kDrawNamespace) && element.ImageEntry.empty()) {
              ForEachAttribute(AReader, kXLinkNamespace,
                               [&](std::string_view AName, std::string_view AValue) {
                                 if (AName == "href") element.ImageEntry = AValue;
                               });
              AReader.SkipElement();
            } else if (frame && Is(AReader, "text-box", kDrawNamespace)) {
              ForEachChild(AReader, [&] {
                if (Is(AReader, "p", kTextNamespace))
                  paragraph();
                else
                  AReader.SkipElement();
              });
            } else if (!frame && Is(AReader, "p", kTextNamespace)) {
              paragraph();
            } else if (element.Kind == TKind::Comment && Is(AReader, "creator", kDublinCoreNamespace)) {
              element.Author = AReader.ReadElementText();
            } else if (Is(AReader, "title", dxods::kSvgNamespace)) {
              element.Title = AReader.ReadElementText();
            } else if (Is(AReader, "desc", dxods::kSvgNamespace)) {
              element.Description = AReader.ReadElementText();
            } else {
              AReader.SkipElement();
            }
          });
          if (std::any_of(FRuns.begin(), FRuns.end(),
                          [](const auto& ARun) { return ARun.second != nullptr; }))
            element.Runs = FRuns;
        },
        restore);
    if (element.HasParagraph && element.Kind != TKind::Comment) element.Kind = TKind::TextBox;
    TdxSpreadSheetTableView* view = View(ATable);
    if (view == nullptr) return;
    TdxSpreadSheetCell* base =
        ARow >= 0 ? view->CreateCell(static_cast<int32_t>(ARow), static_cast<int32_t>(AColumn)) : nullptr;
    if (ATable.Drawing == nullptr)
      ATable.Drawing = std::make_unique<TdxSpreadSheetODSReaderDrawingObjects>(*FReader, *view);
    ATable.Drawing->Add(element, base);
  }

  // The text of one paragraph, spans, links and spacing elements flattened; the walk is flat,
  // so nesting costs no stack.
  // Spans with a style of their own become runs of their font; a run lasts until the next one.
  void ReadParagraph(XmlReader& AReader, std::string& AText) {
    if (AReader.IsEmptyElement()) return;
    const int32_t depth = AReader.Depth();
    auto append = [&](std::string_view APart) {
      if (AText.size() >= kMaxCellTextBytes) return;
      APart = APart.substr(0, kMaxCellTextBytes - AText.size());
      AText.append(APart);
      for (char c : APart) {
        const auto byte = static_cast<uint8_t>(c);
        if ((byte & 0xC0) != 0x80) ++FTextLength;  // a character starts here
        if (byte >= 0xF0) ++FTextLength;           // and needs a surrogate pair
      }
    };
    struct TSpan {
      int32_t Depth;
      TdxSpreadSheetFontHandle* Font;  // not owned
    };
    std::vector<TSpan> spans;
    auto currentFont = [&]() { return spans.empty() ? nullptr : spans.back().Font; };
    auto startRun = [&](TdxSpreadSheetFontHandle* AFont) {
      const int32_t start = static_cast<int32_t>(std::min<int64_t>(FTextLength, INT32_MAX - 1)) + 1;
      if (!FRuns.empty() && FRuns.back().first == start) FRuns.pop_back();
      const TdxSpreadSheetFontHandle* previous = FRuns.empty() ? nullptr : FRuns.back().second;
      if (AFont != previous) FRuns.emplace_back(start, AFont);
    };
    while (AReader.Read()) {
      const XmlNodeType type = AReader.NodeType();
      if (type == XmlNodeType::EndElement && AReader.Depth() == depth) return;
      if (type == XmlNodeType::EndElement && !spans.empty() && spans.back().Depth == AReader.Depth()) {
        spans.pop_back();
        startRun(currentFont());
        continue;
      }
      if (type == XmlNodeType::Element && AReader.NamespaceURIUtf8() == kTextNamespace &&
          AReader.LocalNameUtf8() == "a" && FHyperlink.empty()) {
        if (AReader.MoveToFirstAttribute()) {
          do {
            if (AReader.NamespaceURIUtf8() == kXLinkNamespace && AReader.LocalNameUtf8() == "href")
              FHyperlink = AReader.ValueUtf8();
          } while (AReader.MoveToNextAttribute());
          AReader.MoveToElement();
        }
        continue;
      }
      if (type == XmlNodeType::Element && AReader.NamespaceURIUtf8() == kTextNamespace &&
          AReader.LocalNameUtf8() == "span") {
        if (AReader.IsEmptyElement()) continue;
        TdxSpreadSheetFontHandle* font = currentFont();
        ForEachAttribute(AReader, kTextNamespace, [&](std::string_view AName, std::string_view AValue) {
          if (AName == "style-name")
            if (TdxSpreadSheetCellStyleHandle* style = FReader->Styles().FindCellStyle(AValue))
              font = style->Font();
        });
        spans.push_back({AReader.Depth(), font});
        startRun(font);
        continue;
      }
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
          append("\n");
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

  TdxSpreadSheetODSReader* FReader;                        // not owned
  std::vector<TCellData> FCells;                           // the row being read
  TdxSpreadSheetCellStyleHandle* FRowCellStyle = nullptr;  // the style of the row being read; not owned
  platform::Stream* FStream = nullptr;                     // the content part; not owned
  int64_t FProgressAt = 0;                                 // the bytes of it that progress has counted
  std::vector<std::pair<int32_t, TdxSpreadSheetFontHandle*>> FRuns;      // of the cell being read
  std::string FHyperlink;                                                // of the cell being read
  std::vector<std::pair<String, TdxSpreadSheetHyperlink*>> FHyperlinks;  // links: not owned
  int64_t FTextLength = 0;  // of the cell being read, in UTF-16 units
  std::vector<TName> FNames;
  int64_t FRepeatBudget = TdxSpreadSheetODSReader::RepeatedCellLimit();
};

}  // namespace dxods

// --- TdxSpreadSheetODSReader --------------------------------------------------------------

TdxSpreadSheetODSReader::TdxSpreadSheetODSReader(TdxCustomSpreadSheet* ASpreadSheet,
                                                 platform::Stream& AStream)
    : TdxSpreadSheetCustomPackedReader(ASpreadSheet, AStream),
      FStyles(std::make_unique<TdxSpreadSheetODSReaderStyles>(*this)),
      FDrawingStyles(std::make_unique<TdxSpreadSheetODSReaderDrawingStyles>(*this)),
      FFormulas(std::make_unique<TdxSpreadSheetODSFormulaAsTextInfoList>(this, ASpreadSheet)) {
  RegisterSpreadSheetFormatTexts();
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
    ReadStylesFile();
    ExecuteSubTask(std::make_unique<dxods::TdxSpreadSheetODSReaderContentFileParser>(this));
    if (FileExists(u"settings.xml")) ReadSettingsFile();
    FFormulas->ResolveReferences();
  } catch (const EdxSpreadSheetError&) {
    throw;
  } catch (const platform::Exception& e) {
    // A damaged part (malformed XML, an entry over the size limits, a broken archive) ends the
    // read with the reader's own error, so callers see one kind of failure.
    throw EdxSpreadSheetReaderError(e.Message());
  }
}

void TdxSpreadSheetODSReader::ReadStylesFile() {
  const std::unique_ptr<TdxSpreadSheetXMLDocument> document = ReadXML(u"styles.xml");
  const TdxSpreadSheetXMLNode* root = document != nullptr ? document->Root() : nullptr;
  if (root == nullptr) {
    for (int stage = 0; stage < 2; ++stage) ProgressHelper().EndStage();
    return;
  }
  // Common styles first, then the automatic ones that may build on them, then the master pages
  // that name the page layouts among the automatic styles.
  // One progress stage each; a missing container passes its stage at once.
  for (std::string_view container : {"styles", "automatic-styles"}) {
    const TdxSpreadSheetXMLNode* node = root->FindChildNs(container, dxods::kOfficeNamespace);
    ProgressHelper().BeginStage(node != nullptr ? node->Count() : 0);
    if (node != nullptr)
      for (int32_t i = 0; i < node->Count(); ++i) {
        FStyles->ReadStyleElement(*node->Items(i));
        FDrawingStyles->ReadStyleElement(*node->Items(i));
        ProgressHelper().NextTask();
      }
    ProgressHelper().EndStage();
    // The common style "Default" is what a cell without a style of its own shows, else the
    // family's default: its font becomes the workbook's default font before the styles that
    // build on it are read.
    const TdxSpreadSheetCellStyleHandle* common = FStyles->FindCellStyle("Default");
    if (common == nullptr) common = FStyles->DefaultCellStyle();
    if (container == "styles" && SpreadSheet() != nullptr && common != nullptr)
      if (const TdxSpreadSheetFontHandle* font = common->Font())
        SpreadSheet()->DefaultCellStyle().Font().ChangeFont(font->Name, font->Charset, font->Style,
                                                            font->Pitch, font->Size, font->Color);
  }
  if (const TdxSpreadSheetXMLNode* master = root->FindChildNs("master-styles", dxods::kOfficeNamespace))
    FStyles->ReadMasterStyles(*master);
}

namespace dxods {

// The view settings of the first view: the workbook's items, and one entry per sheet.
class TdxSpreadSheetODSReaderSettingsFileParser {
 public:
  explicit TdxSpreadSheetODSReaderSettingsFileParser(TdxCustomSpreadSheet& ASpreadSheet)
      : FSpreadSheet(ASpreadSheet) {}

  void Execute(const TdxSpreadSheetXMLNode& ARoot) {
    const TdxSpreadSheetXMLNode* settings = ARoot.FindChildNs("settings", kOfficeNamespace);
    if (settings == nullptr) return;
    for (const TdxSpreadSheetXMLNode* set : Children(*settings, "config-item-set"))
      if (ConfigName(*set) == "ooo:view-settings")
        for (const TdxSpreadSheetXMLNode* views : Children(*set, "config-item-map-indexed"))
          if (ConfigName(*views) == "Views" && views->Count() > 0) ProcessView(*views->Items(0));
  }

 private:
  static std::vector<const TdxSpreadSheetXMLNode*> Children(const TdxSpreadSheetXMLNode& ANode,
                                                            std::string_view ALocalName) {
    std::vector<const TdxSpreadSheetXMLNode*> result;
    for (int32_t i = 0; i < ANode.Count(); ++i)
      if (ANode.Items(i)->Is(ALocalName, kConfigNamespace)) result.push_back(ANode.Items(i));
    return result;
  }

  static std::string_view ConfigName(const TdxSpreadSheetXMLNode& ANode) {
    const std::string* name = ANode.FindAttrNs("name", kConfigNamespace);
    return name != nullptr ? std::string_view(*name) : std::string_view();
  }

  static int64_t Integer(const TdxSpreadSheetXMLNode& AItem, int64_t ADefault) {
    const std::string_view text = Trim(AItem.Text());
    int64_t value = 0;
    const auto [ptr, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && ptr == text.data() + text.size() && !text.empty() ? value : ADefault;
  }

  void ProcessView(const TdxSpreadSheetXMLNode& AView) {
    // The sheets first: an item of the view names its active sheet among them.
    for (int32_t i = 0; i < AView.Count(); ++i) {
      const TdxSpreadSheetXMLNode& child = *AView.Items(i);
      if (child.Is("config-item-map-named", kConfigNamespace) && ConfigName(child) == "Tables")
        for (int32_t k = 0; k < child.Count(); ++k) ProcessTable(*child.Items(k));
    }
    for (int32_t i = 0; i < AView.Count(); ++i) {
      const TdxSpreadSheetXMLNode& item = *AView.Items(i);
      if (!item.Is("config-item", kConfigNamespace)) continue;
      const std::string_view name = ConfigName(item);
      TdxSpreadSheetOptionsView& options = FSpreadSheet.OptionsView();
      const bool value = TdxSpreadSheetODSHelper::StringToBoolean(item.Text());
      if (name == "ShowGrid") {
        options.SetGridLines(value);
      } else if (name == "ShowZeroValues") {
        options.SetZeroValues(value);
      } else if (name == "HasColumnRowHeaders") {
        options.SetHeaders(value);
      } else if (name == "ActiveTable") {
        if (TdxSpreadSheetCustomView* sheet = FSpreadSheet.GetSheetByName(item.TextAsString()))
          FSpreadSheet.SetActiveSheetIndex(sheet->Index());
      }
    }
  }

  void ProcessTable(const TdxSpreadSheetXMLNode& AEntry) {
    auto* view = dynamic_cast<TdxSpreadSheetTableView*>(
        FSpreadSheet.GetSheetByName(platform::FromUtf8(ConfigName(AEntry))));
    if (view == nullptr) return;
    int64_t cursorColumn = -1, cursorRow = -1, frozenColumns = 0, frozenRows = 0;
    bool split = false;
    for (int32_t i = 0; i < AEntry.Count(); ++i) {
      const TdxSpreadSheetXMLNode& item = *AEntry.Items(i);
      if (!item.Is("config-item", kConfigNamespace)) continue;
      const std::string_view name = ConfigName(item);
      if (name == "ShowGrid") {
        view->Options().SetGridLines(TdxSpreadSheetODSHelper::StringToBoolean(item.Text())
                                         ? TdxDefaultBoolean::bTrue
                                         : TdxDefaultBoolean::bFalse);
      } else if (name == "ZoomValue") {
        view->Options().SetZoomFactor(static_cast<int32_t>(std::clamp<int64_t>(Integer(item, 100), 10, 400)));
      } else if (name == "CursorPositionX") {
        cursorColumn = Integer(item, 0);
      } else if (name == "CursorPositionY") {
        cursorRow = Integer(item, 0);
      } else if (name == "HorizontalSplitPosition") {
        frozenColumns = Integer(item, 0);
      } else if (name == "VerticalSplitPosition") {
        frozenRows = Integer(item, 0);
      } else if (name == "HorizontalSplitMode" || name == "VerticalSplitMode") {
        // A split that is not frozen measures in pixels, not in cells.
        split = split || Integer(item, 0) == 1;
      }
    }
    if (!split && (frozenColumns > 0 || frozenRows > 0))
      view->FreezePanes(
          static_cast<int32_t>(std::clamp<int64_t>(frozenRows - 1, -1, dxSpreadSheetMaxRowIndex)),
          static_cast<int32_t>(std::clamp<int64_t>(frozenColumns - 1, -1, dxSpreadSheetMaxColumnIndex)));
    if (cursorColumn >= 0 || cursorRow >= 0) {
      const int32_t column =
          static_cast<int32_t>(std::clamp<int64_t>(cursorColumn, 0, dxSpreadSheetMaxColumnIndex));
      const int32_t row = static_cast<int32_t>(std::clamp<int64_t>(cursorRow, 0, dxSpreadSheetMaxRowIndex));
      view->Selection().Clear();
      view->Selection().Add(TRect{column, row, column, row}, false, column, row);
    }
  }

  TdxCustomSpreadSheet& FSpreadSheet;
};

}  // namespace dxods

void TdxSpreadSheetODSReader::ReadSettingsFile() {
  const std::unique_ptr<TdxSpreadSheetXMLDocument> document = ReadXML(u"settings.xml");
  if (document != nullptr && document->Root() != nullptr && SpreadSheet() != nullptr)
    dxods::TdxSpreadSheetODSReaderSettingsFileParser(*SpreadSheet()).Execute(*document->Root());
}
