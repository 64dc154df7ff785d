/*
 * Parses an XML Spreadsheet document with a forward-only reader and fills the workbook model as it
 * goes. ReadData switches the workbook to R1C1 notation, walks the children of the root and hands
 * them to the methods for styles, names and worksheets; a worksheet's table goes to a sub-task
 * that reads columns, rows and cells. They all share one reader position, so a handler must leave
 * it on the end of its own element. Cells look styles up by ID at once, so a style has to come
 * before its use. Names and formulas are only queued, and are resolved after the last sheet, names
 * first.
 */
#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "platform/xml/XmlReader.h"
#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/FormatTexts.h"
#include "spreadsheet/formats/XMLSSFormat.h"
#include "spreadsheet/formulas/FormulaParser.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellValueUtils.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewMergeCellStyleHelper.h"
#include "spreadsheet/model/SpreadSheetUtils.h"
#include "spreadsheet/model/TableItems.h"

namespace {

using BS = TdxSpreadSheetCellBorderStyle;
using PO = TdxSpreadSheetClipboardPasteOption;

// Registers the texts before each lookup, so a message can be asked for at any time without a
// separate setup step.
String XmlssText(const platform::ResourceString& AText) {
  RegisterSpreadSheetFormatTexts();
  return platform::GetResourceString(AText);
}

// Maps a namespace to the fixed prefix used in keys, so "Row" under a default namespace and
// "ss:Row" under a declared prefix both become "ss:Row". An unknown namespace gives "?:", which no
// comparison in the readers uses, so foreign elements are skipped instead of being taken for known
// ones.
std::string_view NamespacePrefix(std::string_view AURI) {
  if (AURI == dxXMLSSNamespaceSS) return "ss:";
  if (AURI == dxXMLSSNamespaceX) return "x:";
  if (AURI == dxXMLSSNamespaceHTML) return "html:";
  if (AURI == dxXMLSSNamespaceO) return "o:";
  if (AURI.empty()) return "";
  return "?:";
}

// Moves to the next child element of the element at AParentDepth; false, on its end element,
// when there is none. A document that ends first is damaged.
bool NextChild(platform::XmlReader& AReader, int32_t AParentDepth) {
  while (AReader.Read()) {
    const platform::XmlNodeType type = AReader.NodeType();
    // Text, comments and elements nested deeper match neither test and are passed over, so a child
    // that was not read to its end does not have its own children taken for siblings.
    if (type == platform::XmlNodeType::Element && AReader.Depth() == AParentDepth + 1) return true;
    if (type == platform::XmlNodeType::EndElement && AReader.Depth() == AParentDepth) return false;
  }
  throw platform::XmlException(u"the document ends inside an element");
}

// Runs AChild for every child element of the element the reader stands on; AChild leaves the
// reader on that child's end (or on the child itself when it is empty).
template <typename TProc>
void ForEachXmlssChild(platform::XmlReader& AReader, TProc AChild) {
  // An empty element has no end element of its own. Without this return NextChild would run on
  // into whatever follows the element.
  if (AReader.IsEmptyElement()) return;
  // The depth is taken before the first step, because AChild moves the reader and its current
  // depth then says nothing about the parent.
  const int32_t depth = AReader.Depth();
  while (NextChild(AReader, depth)) AChild(dxXMLSSElementKey(AReader));
}

// A line style name together with its weight; neither is enough alone, as "Continuous" occurs with
// the weights 0, 1, 2 and 3.
struct TBorderRow {
  std::string_view LineStyle;
  int64_t Weight;
};
// The position of a row is the numeric value of the border style it stands for, since ReadStyle
// casts the index: "Continuous" with weight 2 is row 11. Rows must keep the order of
// TdxSpreadSheetCellBorderStyle.
constexpr TBorderRow CBorderRows[] = {
    {"", 1},     {"Continuous", 0}, {"Dot", 1},        {"DashDotDot", 1},   {"DashDot", 1},
    {"Dash", 1}, {"Continuous", 1}, {"DashDotDot", 2}, {"SlantDashDot", 2}, {"DashDot", 2},
    {"Dash", 2}, {"Continuous", 2}, {"Continuous", 3}, {"Double", 3},       {"None", 0}};

// In the order of TdxSpreadSheetCellFillStyle, as the index of the matching name is cast to it.
constexpr std::string_view CPatterns[] = {"Solid",          "Gray75",         "Gray50",
                                          "Gray25",         "Gray125",        "Gray0625",
                                          "HorzStripe",     "VertStripe",     "ReverseDiagStripe",
                                          "DiagStripe",     "DiagCross",      "ThickDiagCross",
                                          "ThinHorzStripe", "ThinVertStripe", "ThinReverseDiagStripe",
                                          "ThinDiagStripe", "ThinHorzCross",  "ThinDiagCross"};

// The index is cast to the horizontal alignment, so the order must follow that enumeration.
constexpr std::string_view CHorizontal[] = {"Automatic", "Left",    "Center",     "Right",
                                            "Fill",      "Justify", "Distributed"};
// The index is cast to the vertical alignment in the same way.
constexpr std::string_view CVertical[] = {"Top", "Center", "Bottom", "Justify", "Distributed"};
// The index selects the side in the BorderStyle and BorderColor arrays of a borders handle.
constexpr std::string_view CSides[] = {"Left", "Top", "Right", "Bottom"};

// The named formats: a predefined id, or a format code when Id is negative.
struct TNamedFormat {
  std::string_view Name;
  int32_t Id;
  const char16_t* Code;
};
// Names are matched exactly, letter case included. Several may share an id: "Long Date" and
// "Medium Date" both become format 15, so the difference between them is not kept. Code is read
// only for rows with a negative Id.
constexpr TNamedFormat CNamedFormats[] = {
    {"General Date", 22, u""},
    {"Long Date", 15, u""},
    {"Medium Date", 15, u""},
    {"Short Date", 14, u""},
    {"Long Time", 19, u""},
    {"Medium Time", 18, u""},
    {"Short Time", 20, u""},
    {"Currency", 8, u""},
    {"Euro Currency", -1, u"[$\u20AC-2]\\ ###,000_);[Red]\\([$\u20AC-2]\\ ###,000\\)"},
    {"Fixed", 2, u""},
    {"Standard", 4, u""},
    {"Percent", 10, u""},
    {"Scientific", 11, u""},
    {"Yes/No", -1, u"\"Yes\";\"Yes\";\"No\""},
    {"True/False", -1, u"\"True\";\"True\";\"False\""},
    {"On/Off", -1, u"\"On\";\"On\";\"Off\""},
};

// "#RRGGBB"; a shorter text is padded with zeros. The writer's mark of the automatic colour
// reads back as that colour.
TColor ParseColor(const std::string& AText) {
  std::string digits = AText;
  if (!digits.empty() && digits[0] == '#') digits.erase(0, 1);
  // Text that is too long is cut to its first six digits, and the padding below goes to the right:
  // "#FF" becomes "FF0000", not "0000FF".
  if (digits.size() > 6) digits.resize(6);
  digits.append(6 - digits.size(), '0');
  uint32_t rgb = 0;
  for (char c : digits) {
    // A character that is no hexadecimal digit counts as 0, so a malformed colour still gives some
    // colour and never ends the reading.
    uint32_t v = 0;
    if (c >= '0' && c <= '9')
      v = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      v = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      v = static_cast<uint32_t>(c - 'A' + 10);
    rgb = rgb * 16 + v;
  }
  if (rgb == 0x010203) return clDefault;
  // The red and blue bytes change places, as TColor keeps red in the lowest byte: "#112233"
  // becomes 0x332211.
  return static_cast<TColor>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// Reads with from_chars, which ignores the locale, so the decimal separator is a point on any
// system. On failure AValue may already have been overwritten, as with "1.5x", so callers use it
// only when the result is true.
bool ParseNumber(std::string_view AText, double& AValue) {
  while (!AText.empty() && AText.front() == ' ') AText.remove_prefix(1);
  while (!AText.empty() && AText.back() == ' ') AText.remove_suffix(1);
  // from_chars does not accept a leading plus sign, so it is removed first.
  if (!AText.empty() && AText.front() == '+') AText.remove_prefix(1);
  if (AText.empty()) return false;
  auto [end, error] = std::from_chars(AText.data(), AText.data() + AText.size(), AValue);
  // The number must fill the whole text. The finite check is needed because from_chars also
  // accepts "inf" and "nan".
  return error == std::errc() && end == AText.data() + AText.size() && std::isfinite(AValue);
}

// Finds the code by comparing with the text the model itself gives for the codes 1 to 7. ecNone
// means that no text matched, and ReadCellValue then keeps the cell's text as a string.
TdxSpreadSheetFormulaErrorCode ErrorFromText(const String& AText) {
  for (uint8_t code = 1; code <= 7; ++code) {
    const auto error = static_cast<TdxSpreadSheetFormulaErrorCode>(code);
    if (dxSpreadSheetUtils::ErrorCodeToString(error) == AText) return error;
  }
  return TdxSpreadSheetFormulaErrorCode::ecNone;
}

// One end of an R1C1 area: "R" and "C" each followed by nothing (this row or column), a number
// (absolute, 1-based) or a bracketed offset from the cell.
bool ParseR1C1Part(std::string_view& AText, char ALetter, int64_t AOrigin, int64_t AMax, int32_t& AValue) {
  // Adding 32 to the ASCII capital gives the small letter, so "r1c1" is read like "R1C1". The
  // parsed part is removed from AText, which leaves the caller at the next letter, at ":" or at
  // the end.
  if (AText.empty() || (AText[0] != ALetter && AText[0] != ALetter + 32)) return false;
  AText.remove_prefix(1);
  // A letter with nothing after it means the cell's own row or column, so the origin is the
  // starting value.
  int64_t value = AOrigin;
  if (!AText.empty() && AText[0] == '[') {
    const size_t close = AText.find(']');
    // The limit leaves at most 11 characters between the brackets, so the offset fits 64 bits
    // easily and the sum with the origin cannot overflow. Empty brackets fail in from_chars.
    if (close == std::string_view::npos || close > 12) return false;
    int64_t offset = 0;
    auto [end, error] = std::from_chars(AText.data() + 1, AText.data() + close, offset);
    if (error != std::errc() || end != AText.data() + close) return false;
    // With the origin 4, "R[2]" gives 6 and "R[-1]" gives 3, both zero-based.
    value = AOrigin + offset;
    AText.remove_prefix(close + 1);
  } else if (!AText.empty() && AText[0] >= '0' && AText[0] <= '9') {
    // At most 12 digits are taken, so the conversion cannot overflow. Further digits stay in
    // AText, where the caller expects a letter, ":" or the end, and so refuses the text.
    size_t length = 0;
    while (length < AText.size() && length < 12 && AText[length] >= '0' && AText[length] <= '9') ++length;
    int64_t number = 0;
    std::from_chars(AText.data(), AText.data() + length, number);
    // Absolute numbers are 1-based: "R1" becomes row 0, while "R0" becomes -1 and is refused by
    // the range check below.
    value = number - 1;
    AText.remove_prefix(length);
  }
  if (value < 0 || value > AMax) return false;
  AValue = static_cast<int32_t>(value);
  return true;
}

// An array area as the writer gives it, in R1C1 notation relative to the cell ("RC:R[1]C[2]"),
// or with absolute numbers; cxInvalidRect when the text is neither.
TRect ParseArrayRange(std::string_view AText, int32_t ARow, int32_t AColumn) {
  // For a cell at row 4, column 1, "RC:R[1]C[2]" gives left 1, top 4, right 3 and bottom 5. The
  // first pass sets all four sides, the second moves the right and bottom ones.
  TRect area = cxInvalidRect;
  for (int part = 0; part < 2; ++part) {
    int32_t row = 0, column = 0;
    if (!ParseR1C1Part(AText, 'R', ARow, dxSpreadSheetMaxRowIndex, row) ||
        !ParseR1C1Part(AText, 'C', AColumn, dxSpreadSheetMaxColumnIndex, column))
      return cxInvalidRect;
    if (part == 0) {
      area = cxRect(column, row, column, row);
      // A text without ":" is complete after one part and describes a single cell.
      if (AText.empty()) return area;
      if (AText[0] != ':') return cxInvalidRect;
      AText.remove_prefix(1);
    } else {
      area.Right = column;
      area.Bottom = row;
    }
  }
  // Text left over makes the area invalid, and so do corners in reverse order; they are not
  // swapped.
  if (!AText.empty() || area.Right < area.Left || area.Bottom < area.Top) return cxInvalidRect;
  return area;
}

}  // namespace

TdxSpreadSheetClipboardPasteOptions dxSpreadSheetXMLSSAllPasteOptions() {
  // With cpoSkipBlanks left out, ReadCell does not return early on an empty Cell element, so its
  // style and hyperlink are still read.
  return TdxSpreadSheetClipboardPasteOptions{PO::cpoValues,           PO::cpoFormulas, PO::cpoComments,
                                             PO::cpoNumberFormatting, PO::cpoStyles,   PO::cpoColumnWidths};
}

// Notation

// Only the settings the formula engine reads are switched: the view option stays, since changing
// it would report the workbook changed by a mere copy or save.
TdxSpreadSheetXMLSSNotationScope::TdxSpreadSheetXMLSSNotationScope(TdxCustomSpreadSheet* ASpreadSheet)
    : FSpreadSheet(ASpreadSheet) {
  FSavedSettings = std::make_unique<TdxSpreadSheetFormatSettings>();
  // The copy has to be taken before the workbook's settings are overwritten below, as the
  // destructor restores from it.
  FSavedSettings->Assign(ASpreadSheet->FormatSettings());
  TdxSpreadSheetFormatSettings invariant;
  invariant.R1C1Reference = true;
  // The date system is carried over because it decides which day a serial number means; only the
  // notation is to change.
  invariant.DateTimeSystem = FSavedSettings->DateTimeSystem;
  invariant.UpdateBreakChars();
  ASpreadSheet->FormatSettings().Assign(invariant);
  // The formula controller is told after the settings have changed, here and in the destructor, so
  // that it does not go on with the former notation.
  ASpreadSheet->FormulaController().FormatSettingsChanged();
}

TdxSpreadSheetXMLSSNotationScope::~TdxSpreadSheetXMLSSNotationScope() {
  // An exception that leaves a destructor ends the program, and this one may run while another
  // exception is on its way, so a failure to restore is swallowed.
  try {
    FSpreadSheet->FormatSettings().Assign(*FSavedSettings);
    FSpreadSheet->FormulaController().FormatSettingsChanged();
  } catch (...) {
  }
}

// Attributes

// "yyyy-mm-dd", optionally followed by "T", hours, minutes, seconds and a fraction.
bool dxXMLSSTryParseDateTime(std::string_view AText, double& AValue) {
  int32_t year = 0, month = 0, day = 0;
  // Reads exactly ACount characters as a number and moves APos only when that succeeds. The fixed
  // width makes "2024-1-05" fail, since "1-" is no two-digit month.
  auto number = [&](size_t& APos, size_t ACount, int32_t& AOut) {
    if (APos + ACount > AText.size()) return false;
    auto [end, error] = std::from_chars(AText.data() + APos, AText.data() + APos + ACount, AOut);
    if (error != std::errc() || end != AText.data() + APos + ACount) return false;
    APos += ACount;
    return true;
  };
  size_t pos = 0;
  // Each look at a separator is preceded by a check of the position, so a text that is cut short
  // is refused without reading past its end.
  if (!number(pos, 4, year) || pos >= AText.size() || AText[pos++] != '-' || !number(pos, 2, month) ||
      pos >= AText.size() || AText[pos++] != '-' || !number(pos, 2, day))
    return false;
  double date = 0;
  if (!dxTryEncodeDate(year, month, day, date)) return false;
  double time = 0;
  if (pos < AText.size() && AText[pos] == 'T') {
    ++pos;
    int32_t hours = 0, minutes = 0, seconds = 0;
    if (!number(pos, 2, hours) || pos >= AText.size() || AText[pos++] != ':' || !number(pos, 2, minutes))
      return false;
    // Seconds are optional: "T18:00" is accepted and leaves them at 0.
    if (pos < AText.size() && AText[pos] == ':') {
      ++pos;
      if (!number(pos, 2, seconds)) return false;
    }
    double fraction = 0;
    if (pos < AText.size() && AText[pos] == '.') {
      // The start includes the point, so from_chars reads ".25" as 0.25 whatever the number of
      // digits. A point alone fails to convert and leaves the fraction at 0.
      const size_t start = pos;
      ++pos;
      while (pos < AText.size() && AText[pos] >= '0' && AText[pos] <= '9') ++pos;
      std::from_chars(AText.data() + start, AText.data() + pos, fraction);
    }
    // Hour 24 is let through, so "24:00:00" becomes a whole day and lands on the next midnight.
    if (hours > 24 || minutes > 59 || seconds > 59) return false;
    // The time is a fraction of a day: "18:00:00" is 64800 seconds, and 64800 / 86400 is 0.75.
    time = ((hours * 60.0 + minutes) * 60.0 + seconds + fraction) / 86400.0;
  }
  // In a serial date the fraction counts away from zero even when the day is negative: 06:00 on
  // day -2 is -2.25, not -1.75.
  AValue = date < 0 ? date - time : date + time;
  return true;
}

std::string dxXMLSSElementKey(const platform::XmlReader& AReader) {
  std::string key(NamespacePrefix(AReader.NamespaceURIUtf8()));
  key += AReader.LocalNameUtf8();
  return key;
}

void TdxSpreadSheetXMLSSAttributes::Read(platform::XmlReader& AReader) {
  // Clearing first lets one object be read again for another element.
  FItems.clear();
  if (AReader.MoveToFirstAttribute()) {
    do {
      const std::string_view uri = AReader.NamespaceURIUtf8();
      // Namespace declarations are reported as attributes too and are left out. In a do-while
      // loop, continue goes to the condition, so the next attribute is still fetched.
      if (uri == "http://www.w3.org/2000/xmlns/") continue;
      std::string key(NamespacePrefix(uri));
      key += AReader.LocalNameUtf8();
      // Key and value are copied, so the attributes stay usable after the reader has moved on into
      // the element's children.
      FItems.emplace_back(std::move(key), std::string(AReader.ValueUtf8()));
    } while (AReader.MoveToNextAttribute());
    // The callers go on to ask for the depth and emptiness of the element, so the reader must not
    // stay on its last attribute.
    AReader.MoveToElement();
  }
}

// The pointer leads into FItems and is valid until the next Read.
const std::string* TdxSpreadSheetXMLSSAttributes::Find(std::string_view AKey) const {
  for (const auto& item : FItems)
    if (item.first == AKey) return &item.second;
  return nullptr;
}

String TdxSpreadSheetXMLSSAttributes::Text(std::string_view AKey, const String& ADefault) const {
  const std::string* value = Find(AKey);
  return value != nullptr ? platform::FromUtf8(*value) : ADefault;
}

// The whole text must be a number apart from surrounding spaces and one plus sign; "12px" gives
// ADefault, just as a value beyond 64 bits does.
int64_t TdxSpreadSheetXMLSSAttributes::Integer(std::string_view AKey, int64_t ADefault) const {
  const std::string* value = Find(AKey);
  if (value == nullptr) return ADefault;
  std::string_view text = *value;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t result = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  return error == std::errc() && end == text.data() + text.size() && !text.empty() ? result : ADefault;
}

bool TdxSpreadSheetXMLSSAttributes::Boolean(std::string_view AKey, bool ADefault) const {
  const std::string* value = Find(AKey);
  if (value == nullptr) return ADefault;
  std::string lower;
  for (char c : *value) lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
  if (lower == "true") return true;
  // Text that is neither "true" nor a number counts as 0 and gives false. ADefault applies only
  // when the attribute is absent.
  return Integer(AKey, 0) != 0;
}

bool TdxSpreadSheetXMLSSAttributes::Number(std::string_view AKey, double& AValue) const {
  const std::string* value = Find(AKey);
  return value != nullptr && ParseNumber(*value, AValue);
}

// Reader

TdxSpreadSheetXMLSSReader::TdxSpreadSheetXMLSSReader(TdxCustomSpreadSheet* ASpreadSheet,
                                                     platform::Stream& AStream)
    : TdxSpreadSheetCustomReader(ASpreadSheet, AStream), FFormulasRefs(this, ASpreadSheet) {}

TdxSpreadSheetXMLSSReader::~TdxSpreadSheetXMLSSReader() = default;

std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> TdxSpreadSheetXMLSSReader::CreateProgressHelper() {
  return std::make_unique<TdxSpreadSheetCustomFilerProgressHelper>(this, 1);
}

// The handle stays owned by FStyles; a caller that keeps it takes its own reference.
TdxSpreadSheetCellStyleHandle* TdxSpreadSheetXMLSSReader::FindStyle(const String& AID) const {
  auto it = FStyles.find(AID);
  return it == FStyles.end() ? nullptr : it->second.Get();
}

// A null AScope stands for a name that belongs to the whole workbook.
void TdxSpreadSheetXMLSSReader::AddPendingName(const String& ACaption, const String& AReference,
                                               TdxSpreadSheetCustomView* AScope) {
  FPendingNames.push_back({ACaption, AReference, AScope});
}

void TdxSpreadSheetXMLSSReader::WarnOnce(const platform::ResourceString& AText) {
  // Two warnings are the same kind when they are the same resource string object; the addresses
  // are compared, not the texts. The addresses are kept, so AText must outlive the reader.
  if (std::find(FWarned.begin(), FWarned.end(), &AText) != FWarned.end()) return;
  FWarned.push_back(&AText);
  DoError(XmlssText(AText), TdxSpreadSheetMessageType::ssmtWarning);
}

void TdxSpreadSheetXMLSSReader::ReadData() {
  platform::Stream& stream = Stream();
  // Only what lies ahead of the current position counts, against a limit of 255 * 1048576 =
  // 267386880 bytes.
  if (stream.Size() - stream.Position() > MaxFileSize)
    throw EdxSpreadSheetReaderError(XmlssText(sdxErrorXMLSSFileTooLarge));
  TdxCustomSpreadSheet* book = SpreadSheet();
  // Declared outside the update block, so the workbook's own settings come back only after the
  // formulas have been compiled in R1C1 notation, and also when an exception ends the reading.
  TdxSpreadSheetXMLSSNotationScope notation(book);
  dxSpreadSheetUpdate(*book, [&] {
    try {
      platform::XmlReader reader(stream);
      // Must be set before the first Read. Without a document type declaration a document cannot
      // define entities of its own that expand to huge texts.
      reader.ProhibitDocumentType = true;
      // The loop below passes over the declaration, comments and white space until it meets the
      // root element.
      bool root = false;
      while (!root && reader.Read()) root = reader.NodeType() == platform::XmlNodeType::Element;
      if (root && dxXMLSSElementKey(reader) == "ss:Workbook") {
        TdxSpreadSheetCustomFilerProgressHelper& progress = ProgressHelper();
        progress.BeginStage(std::max<int64_t>(1, stream.Size()));
        // The stage is closed even when a child throws, so the progress display is not left open.
        platform::TryFinally(
            [&] {
              int64_t last = 0;
              ForEachXmlssChild(reader, [&](const std::string& AKey) {
                if (AKey == "ss:Styles")
                  ReadStyles(reader);
                else if (AKey == "ss:Worksheet")
                  ReadWorksheet(reader);
                else if (AKey == "ss:Names")
                  ReadNames(reader, nullptr);
                else
                  reader.SkipElement();
                // Progress is measured in stream bytes: each child adds the distance the stream
                // has moved since the child before it.
                const int64_t position = stream.Position();
                progress.NextTask(position - last);
                last = position;
              });
              // The rest of the document must be well-formed too.
              while (reader.Read()) {
              }
            },
            [&] { progress.EndStage(); });
      } else if (root) {
        throw platform::XmlException(u"the root element is not a workbook");
      }
    } catch (const EdxSpreadSheetError&) {
      // This handler stands before the general one so that a spreadsheet error keeps its own
      // message and is not reported as an invalid document.
      throw;
    } catch (const platform::Exception& e) {
      // Errors of the XML parser and those thrown by the element walkers end here and become a
      // single kind of reader error that carries their message.
      throw EdxSpreadSheetReaderError(
          platform::Format(XmlssText(sdxErrorXMLSSInvalidDocument), {e.Message()}));
    }
    // Names are added after the last sheet, so they can refer to any of them, and before the
    // formulas are resolved, so formulas can use them. The try is inside the loop: a name that
    // fails costs only itself.
    for (const TPendingName& name : FPendingNames) {
      try {
        book->DefinedNames().Add(name.Caption, name.Reference, name.Scope);
      } catch (const platform::Exception&) {
        // An invalid or duplicate name is left out, as a document's names are optional.
      }
    }
    // Still inside the update block and the notation scope, because compiling needs the R1C1
    // settings.
    FFormulasRefs.ResolveReferences();
    FFormulasRefs.Clear();
  });
}

void TdxSpreadSheetXMLSSReader::ReadStyles(platform::XmlReader& AReader) {
  ForEachXmlssChild(AReader, [&](const std::string& AKey) {
    if (AKey == "ss:Style")
      ReadStyle(AReader);
    else
      AReader.SkipElement();
  });
}

// Builds one style from its parent's font, format, borders and brush. Each child element replaces
// one of these parts or sets alignment and states on the new handle; the finished style goes to
// the cache and is filed under its ID.
void TdxSpreadSheetXMLSSReader::ReadStyle(platform::XmlReader& AReader) {
  TdxSpreadSheetXMLSSAttributes attributes;
  attributes.Read(AReader);
  const String id = attributes.Text("ss:ID");
  // Without ss:Parent the style "Default" is the parent, if it has been read already. While
  // "Default" itself is being read, or when the parent comes later in the document, the lookup
  // finds nothing and the model's default style is used.
  TdxSpreadSheetCellStyleHandle* parent = FindStyle(attributes.Text("ss:Parent", u"Default"));
  if (parent == nullptr) parent = GetCellStyles().DefaultStyle();

  // The counted handles hold references to the parts, so a part stays alive until it is replaced
  // or handed to the style at the end.
  platform::CountedHandle<TdxSpreadSheetBordersHandle> borders(parent->Borders());
  platform::CountedHandle<TdxSpreadSheetBrushHandle> brush(parent->Brush());
  platform::CountedHandle<TdxSpreadSheetFontHandle> font(parent->Font());
  platform::CountedHandle<TdxSpreadSheetFormatHandle> format(parent->DataFormat());
  // Unshared until the end, when the cache takes it.
  std::unique_ptr<TdxSpreadSheetCellStyleHandle> handle(
      CreateCellStyle(parent->Font(), parent->DataFormat(), parent->Borders(), parent->Brush()));
  // The states are gathered in a local set and stored once at the end. Shrinking and wrapping
  // start switched off and are switched on only by an Alignment element.
  TdxSpreadSheetCellStates states = handle->States();
  states.Exclude(TdxSpreadSheetCellState::csShrinkToFit);
  states.Exclude(TdxSpreadSheetCellState::csWordWrap);

  ForEachXmlssChild(AReader, [&](const std::string& AKey) {
    TdxSpreadSheetXMLSSAttributes a;
    a.Read(AReader);
    if (AKey == "ss:Alignment") {
      const std::string* horizontal = a.Find("ss:Horizontal");
      const std::string* vertical = a.Find("ss:Vertical");
      // These values hold when an attribute is absent or its text is not in the table.
      auto horz = TdxSpreadSheetDataAlignHorz::ssahGeneral;
      auto vert = TdxSpreadSheetDataAlignVert::ssavBottom;
      for (size_t i = 0; horizontal != nullptr && i < std::size(CHorizontal); ++i)
        if (*horizontal == CHorizontal[i]) horz = static_cast<TdxSpreadSheetDataAlignHorz>(i);
      for (size_t i = 0; vertical != nullptr && i < std::size(CVertical); ++i)
        if (*vertical == CVertical[i]) vert = static_cast<TdxSpreadSheetDataAlignVert>(i);
      // "JustifyDistributed" is not in the tables, so it is mapped to plain justification here and
      // for the vertical direction below.
      if (horizontal != nullptr && *horizontal == "JustifyDistributed")
        horz = TdxSpreadSheetDataAlignHorz::ssahJustify;
      if (vertical != nullptr && *vertical == "JustifyDistributed")
        vert = TdxSpreadSheetDataAlignVert::ssavJustify;
      handle->SetAlignHorz(horz);
      handle->SetAlignVert(vert);
      // The clamp works on 64 bits before the cast, so a huge number in the document ends at the
      // limit instead of wrapping around.
      handle->SetAlignHorzIndent(
          static_cast<int32_t>(std::clamp<int64_t>(a.Integer("ss:Indent", 0), 0, 250)));
      handle->SetRotation(static_cast<int32_t>(std::clamp<int64_t>(a.Integer("ss:Rotate", 0), -90, 255)));
      if (a.Boolean("ss:ShrinkToFit")) states.Include(TdxSpreadSheetCellState::csShrinkToFit);
      if (a.Boolean("ss:WrapText")) states.Include(TdxSpreadSheetCellState::csWordWrap);
      AReader.SkipElement();
    } else if (AKey == "ss:Borders") {
      // Borders handles are shared between styles, so the changes go to a clone. The unique
      // pointer frees it when a child throws or when no Border element was found.
      std::unique_ptr<TdxSpreadSheetBordersHandle> copy(borders->Clone());
      bool any = false;
      ForEachXmlssChild(AReader, [&](const std::string& ABorderKey) {
        if (ABorderKey == "ss:Border") {
          TdxSpreadSheetXMLSSAttributes b;
          b.Read(AReader);
          const std::string* position = b.Find("ss:Position");
          // A Border whose position is absent or unknown changes no side.
          for (size_t side = 0; position != nullptr && side < std::size(CSides); ++side) {
            if (*position != CSides[side]) continue;
            const std::string* line = b.Find("ss:LineStyle");
            const std::string_view lineStyle = line != nullptr ? std::string_view(*line) : std::string_view();
            const int64_t weight = b.Integer("ss:Weight", 0);
            // A name and weight that are not in the table leave this default. An absent weight
            // counts as 0, so "Continuous" without a weight is row 1 of CBorderRows.
            BS style = BS::sscbsDefault;
            for (size_t i = 0; i < std::size(CBorderRows); ++i)
              if (CBorderRows[i].LineStyle == lineStyle && CBorderRows[i].Weight == weight) {
                style = static_cast<BS>(i);
                break;
              }
            copy->BorderStyle[side] = style;
            if (const std::string* color = b.Find("ss:Color")) copy->BorderColor[side] = ParseColor(*color);
          }
          any = true;
        }
        AReader.SkipElement();
      });
      // Ownership of the clone passes to AddBorders, and only the handle it returns is used from
      // here on. Without any Border element the parent's borders stay.
      if (any) borders.Reset(AddBorders(copy.release()));
    } else if (AKey == "ss:Interior") {
      TdxSpreadSheetBrushHandle* copy = brush->Clone();
      if (const std::string* color = a.Find("ss:Color")) copy->BackgroundColor = ParseColor(*color);
      if (const std::string* color = a.Find("ss:PatternColor")) copy->ForegroundColor = ParseColor(*color);
      // An Interior element means a solid fill unless it names a pattern from the table. The
      // colours replace the parent's only where the element gives them.
      copy->Style = TdxSpreadSheetCellFillStyle::sscfsSolid;
      if (const std::string* pattern = a.Find("ss:Pattern"))
        for (size_t i = 0; i < std::size(CPatterns); ++i)
          if (*pattern == CPatterns[i]) copy->Style = static_cast<TdxSpreadSheetCellFillStyle>(i);
      brush.Reset(AddBrush(copy));
      AReader.SkipElement();
    } else if (AKey == "ss:Font") {
      // The clone is changed in place of the shared parent font. Size, colour and character set
      // fall back to fixed values, 10, 0 and 0, and not to those of the parent.
      TdxSpreadSheetFontHandle* copy = font->Clone();
      copy->Name = a.Text("ss:FontName");
      copy->Size = static_cast<int32_t>(std::clamp<int64_t>(a.Integer("ss:Size", 10), 1, 409));
      copy->Color = a.Has("ss:Color") ? ParseColor(*a.Find("ss:Color")) : TColor{0};
      copy->Charset = static_cast<TFontCharset>(std::clamp<int64_t>(a.Integer("x:CharSet", 0), 0, 255));
      if (a.Boolean("ss:Bold")) copy->Style.Include(TFontStyle::fsBold);
      if (a.Boolean("ss:Italic")) copy->Style.Include(TFontStyle::fsItalic);
      if (a.Boolean("ss:StrikeThrough")) copy->Style.Include(TFontStyle::fsStrikeOut);
      const std::string* underline = a.Find("ss:Underline");
      // The kinds of underline are not told apart: "Double" sets the same flag as "Single".
      if (underline != nullptr && *underline != "None") copy->Style.Include(TFontStyle::fsUnderline);
      const std::string* script = a.Find("ss:VerticalAlign");
      if (script != nullptr && *script == "Superscript")
        copy->Script = TdxSpreadSheetFontScript::fsSuperscript;
      if (script != nullptr && *script == "Subscript") copy->Script = TdxSpreadSheetFontScript::fsSubscript;
      font.Reset(AddFont(copy));
      AReader.SkipElement();
    } else if (AKey == "ss:NumberFormat") {
      // A named format with an id is passed by that id and an empty code, so "Percent" becomes 10.
      // A named format without one passes its stored code, and other text such as "0.000" is
      // itself the code, both with -1. Without ss:Format the parent's format stays.
      if (const std::string* code = a.Find("ss:Format")) {
        const TNamedFormat* named = nullptr;
        for (const TNamedFormat& item : CNamedFormats)
          if (item.Name == *code) named = &item;
        if (named != nullptr && named->Id >= 0)
          format.Reset(AddNumberFormat(String(), named->Id));
        else
          format.Reset(
              AddNumberFormat(named != nullptr ? String(named->Code) : platform::FromUtf8(*code), -1));
      }
      AReader.SkipElement();
    } else if (AKey == "ss:Protection") {
      // Presence is tested first, so an absent attribute leaves the state as it is, while a
      // present one sets or clears it.
      if (a.Has("ss:Protected")) {
        if (a.Boolean("ss:Protected"))
          states.Include(TdxSpreadSheetCellState::csLocked);
        else
          states.Exclude(TdxSpreadSheetCellState::csLocked);
      }
      if (a.Has("x:HideFormula")) {
        if (a.Boolean("x:HideFormula"))
          states.Include(TdxSpreadSheetCellState::csHidden);
        else
          states.Exclude(TdxSpreadSheetCellState::csHidden);
      }
      AReader.SkipElement();
    } else {
      AReader.SkipElement();
    }
  });
  // The parts are put into the handle only after all children have been read, so the order of the
  // child elements does not matter.
  handle->SetStates(states);
  handle->SetBorders(borders.Get());
  handle->SetBrush(brush.Get());
  handle->SetFont(font.Get());
  handle->SetDataFormat(format.Get());
  // The cache takes the handle over, so only what it returns may be used after this. When an ID
  // occurs twice, the later style replaces the earlier one for the cells read after it.
  TdxSpreadSheetCellStyleHandle* shared = AddCellStyle(handle.release());
  FStyles[id].Reset(shared);
}

void TdxSpreadSheetXMLSSReader::ReadNames(platform::XmlReader& AReader, TdxSpreadSheetCustomView* AScope) {
  ForEachXmlssChild(AReader, [&](const std::string& AKey) {
    if (AKey == "ss:NamedRange") {
      TdxSpreadSheetXMLSSAttributes a;
      a.Read(AReader);
      // The vocabulary's attribute is RefersTo; ReferTo is read as well.
      const String reference = a.Has("ss:RefersTo") ? a.Text("ss:RefersTo") : a.Text("ss:ReferTo");
      AddPendingName(a.Text("ss:Name"), reference, AScope);
    }
    // Also runs for a NamedRange whose attributes have just been read, to bring the reader to its
    // end.
    AReader.SkipElement();
  });
}

// The sheet is created when its first Table element is met, under the name from the Worksheet
// element; a further Table in the same Worksheet is skipped.
void TdxSpreadSheetXMLSSReader::ReadWorksheet(platform::XmlReader& AReader) {
  TdxSpreadSheetXMLSSAttributes a;
  a.Read(AReader);
  TdxSpreadSheetTableView* view = nullptr;
  std::vector<TPendingName> names;
  ForEachXmlssChild(AReader, [&](const std::string& AKey) {
    if (AKey == "ss:Table" && view == nullptr) {
      view = AddTableView(a.Text("ss:Name"));
      ExecuteSubTask(std::make_unique<TdxSpreadSheetXMLSSTableViewReader>(this, AReader, view));
    } else if (AKey == "ss:Names") {
      // Names of the sheet's own scope; they wait for the sheet, which a Table may add later.
      const size_t before = FPendingNames.size();
      // ReadNames appends to the shared list. What it added is moved to the local list and cut off
      // again, since these names would otherwise be entered with a null scope, as names of the
      // whole workbook.
      ReadNames(AReader, nullptr);
      names.insert(names.end(), FPendingNames.begin() + static_cast<std::ptrdiff_t>(before),
                   FPendingNames.end());
      FPendingNames.resize(before);
    } else {
      AReader.SkipElement();
    }
  });
  for (TPendingName& name : names) {
    // By now the Table has been met, wherever it stood among the children. If there was none,
    // there is no sheet to hold the names and they are dropped.
    name.Scope = view;
    if (view != nullptr) FPendingNames.push_back(name);
  }
}

// Table-view reader

TdxSpreadSheetXMLSSTableViewReader::TdxSpreadSheetXMLSSTableViewReader(TdxSpreadSheetXMLSSReader* AOwner,
                                                                       platform::XmlReader& ANode,
                                                                       TdxSpreadSheetTableView* AView)
    : TdxSpreadSheetXMLSSTableViewReader(AOwner, dxSpreadSheetXMLSSAllPasteOptions(), TPoint{0, 0}, ANode,
                                         AView) {}

TdxSpreadSheetXMLSSTableViewReader::TdxSpreadSheetXMLSSTableViewReader(
    TdxSpreadSheetXMLSSReader* AOwner, const TdxSpreadSheetClipboardPasteOptions& AOptions,
    const TPoint& AAnchor, platform::XmlReader& ANode, TdxSpreadSheetTableView* AView)
    : TdxSpreadSheetCustomFilerSubTask(AOwner),
      FReader(AOwner),
      FNode(ANode),
      FView(AView),
      FOptions(AOptions),
      FAnchor(AAnchor) {}

void TdxSpreadSheetXMLSSTableViewReader::Execute() {
  // Asked before any cell is read, because links added by this reading would otherwise count as
  // links the sheet had before.
  FHadHyperlinks = FView->Hyperlinks().Count() > 0;
  TdxSpreadSheetXMLSSAttributes table;
  table.Read(FNode);
  ReadTableProperties(table);
  // Columns come first, then rows; the first element of another name ends each run.
  enum class TRun : uint8_t { Columns, Rows, Done } run = TRun::Columns;
  // The zero-based position inside the table, before the anchor is added. It starts again at 0
  // when the rows begin.
  int64_t counter = 0;
  ForEachXmlssChild(FNode, [&](const std::string& AKey) {
    // There is no return here: the element that ends the columns is itself looked at as a row, so
    // a table without Column elements loses nothing.
    if (run == TRun::Columns && AKey != "ss:Column") {
      run = TRun::Rows;
      counter = 0;
    }
    if (run == TRun::Rows && AKey != "ss:Row") run = TRun::Done;
    if (run == TRun::Done) {
      FNode.SkipElement();
      return;
    }
    TdxSpreadSheetXMLSSAttributes a;
    a.Read(FNode);
    const int64_t index = a.Integer("ss:Index", 0);
    // ss:Index is 1-based and sets the position; without it the element follows the one before.
    // With an index of 3, a span of 2 and an anchor of 0, the element covers positions 2 to 4 and
    // the next one starts at 5.
    if (index >= 1) counter = index - 1;
    const int64_t span = std::clamp<int64_t>(a.Integer("ss:Span", 0), 0, dxSpreadSheetMaxRowIndex);
    const bool columns = run == TRun::Columns;
    const int64_t anchor = columns ? FAnchor.X : FAnchor.Y;
    const int64_t max = columns ? dxSpreadSheetMaxColumnIndex : dxSpreadSheetMaxRowIndex;
    const int64_t first = anchor + counter;
    if (first > max || first < 0) {
      FReader->WarnOnce(sdxWarningXMLSSOutsideGrid);
      // The position advances past an element that is left out as well, so the ones after it keep
      // their places.
      counter += span + 1;
      FNode.SkipElement();
      return;
    }
    // A span that reaches over the edge of the grid is cut there, and the part inside is kept.
    const int64_t last = std::min(first + span, max);
    if (columns) {
      for (int64_t position = first; position <= last; ++position)
        ReadColumn(a, static_cast<int32_t>(position));
      FNode.SkipElement();
    } else {
      // The cells of a row that spans several belong to its first row.
      ReadRow(a, static_cast<int32_t>(first), true);
      // The further rows use only the attributes already read, as the reader now stands on the end
      // of the row.
      for (int64_t position = first + 1; position <= last; ++position)
        ReadRow(a, static_cast<int32_t>(position), false);
    }
    counter += span + 1;
  });
}

void TdxSpreadSheetXMLSSTableViewReader::ReadTableProperties(
    const TdxSpreadSheetXMLSSAttributes& AAttributes) {
  // Sizes are in points and the model takes pixels. Zero, a negative value or text that is no
  // number keeps the sheet's default, and values above 10000 points are lowered to that before the
  // conversion.
  double points = 0;
  if (AAttributes.Number("ss:DefaultColumnWidth", points) && points > 0)
    FView->Options().SetDefaultColumnWidth(TdxValueUnitsHelper::PointsToPixels(std::min(points, 10000.0)));
  if (AAttributes.Number("ss:DefaultRowHeight", points) && points > 0)
    FView->Options().SetDefaultRowHeight(TdxValueUnitsHelper::PointsToPixels(std::min(points, 10000.0)));
}

void TdxSpreadSheetXMLSSTableViewReader::ReadColumn(const TdxSpreadSheetXMLSSAttributes& AAttributes,
                                                    int32_t AIndex) {
  double width = 0;
  // Hidden columns are honoured whatever the options are, while the width depends on
  // cpoColumnWidths. Unlike the default width, a width of 0 is accepted.
  const bool hidden = AAttributes.Boolean("ss:Hidden");
  const bool sized =
      FOptions.Contains(PO::cpoColumnWidths) && AAttributes.Number("ss:Width", width) && width >= 0;
  // A column with neither a width nor the hidden mark needs no object, so none is created.
  if (!sized && !hidden) return;
  TdxSpreadSheetTableColumn* column = FView->Columns().CreateItem(AIndex);
  if (sized) column->SetSize(TdxValueUnitsHelper::PointsToPixels(std::min(width, 10000.0)));
  if (hidden) column->SetVisible(false);
}

void TdxSpreadSheetXMLSSTableViewReader::ReadRow(const TdxSpreadSheetXMLSSAttributes& AAttributes,
                                                 int32_t AIndex, bool AReadCells) {
  double height = 0;
  const bool sized = AAttributes.Number("ss:Height", height) && height >= 0;
  const bool hidden = AAttributes.Boolean("ss:Hidden");
  // A row fitted to its cells at the default height is what a row without an object is.
  // The height and visibility go to the row list's runs, not to a row object each.
  if (sized || hidden || !AAttributes.Boolean("ss:AutoFitHeight", true)) {
    TdxSpreadSheetTableItemState state;
    if (sized) state = {TdxValueUnitsHelper::PointsToPixels(std::min(height, 10000.0)), false, true, true};
    // Set after the assignment above, which replaces the whole state and would undo it. The height
    // counts as custom when the row is not fitted to its cells.
    state.CustomSize = !AAttributes.Boolean("ss:AutoFitHeight", true);
    if (hidden) state.Visible = false;
    FView->Rows().SetItemsState(AIndex, AIndex, state);
  }
  // For the repeated rows of a span the reader is already on the end of the row; reading cells
  // again would run into the elements that follow.
  if (AReadCells) ReadRowCells(AIndex);
}

void TdxSpreadSheetXMLSSTableViewReader::ReadRowCells(int32_t ARowIndex) {
  // The zero-based column inside the table, before the anchor is added. Once an element other than
  // Cell appears, the rest of the row is skipped.
  int64_t counter = 0;
  bool inCells = true;
  ForEachXmlssChild(FNode, [&](const std::string& AKey) {
    if (AKey != "ss:Cell") inCells = false;
    if (!inCells) {
      FNode.SkipElement();
      return;
    }
    TdxSpreadSheetXMLSSAttributes a;
    a.Read(FNode);
    const int64_t index = a.Integer("ss:Index", 0);
    if (index >= 1) counter = index - 1;
    // Both merge sizes are limited to the grid, so the sums below stay small enough for the casts
    // after they are cut to the last column and row.
    const int64_t across =
        std::clamp<int64_t>(a.Integer("ss:MergeAcross", 0), 0, dxSpreadSheetMaxColumnIndex);
    const int64_t down = std::clamp<int64_t>(a.Integer("ss:MergeDown", 0), 0, dxSpreadSheetMaxRowIndex);
    const int64_t column = counter + FAnchor.X;
    if (column < 0 || column > dxSpreadSheetMaxColumnIndex) {
      FReader->WarnOnce(sdxWarningXMLSSOutsideGrid);
      FNode.SkipElement();
    } else {
      // The cell is read before its merge, so its style is already in place when the style helper
      // works on the merged area.
      ReadCell(a, ARowIndex, static_cast<int32_t>(column));
      // Merging counts as part of the styles: a paste without cpoStyles leaves the cells unmerged.
      if ((across > 0 || down > 0) && FOptions.Contains(PO::cpoStyles)) {
        const TRect area =
            cxRect(static_cast<int32_t>(column), ARowIndex,
                   static_cast<int32_t>(std::min<int64_t>(column + across, dxSpreadSheetMaxColumnIndex)),
                   static_cast<int32_t>(std::min<int64_t>(ARowIndex + down, dxSpreadSheetMaxRowIndex)));
        TdxSpreadSheetMergedCellList& merged = FView->MergedCells();
        // An area that touches an existing merge is not added. The cell keeps its content, and the
        // user is warned once for the whole document.
        if (merged.HasItemsInArea(area)) {
          FReader->WarnOnce(sdxWarningXMLSSInvalidMerge);
        } else if (TdxSpreadSheetMergedCell* cell = merged.Add(area)) {
          TdxSpreadSheetTableViewMergeCellStyleHelper::Calculate(cell, true);
        }
      }
    }
    // The columns under the merge are stepped over: a cell in column 2 with ss:MergeAcross of 1
    // covers 2 and 3, and the next cell goes to 4.
    counter += across + 1;
  });
}

void TdxSpreadSheetXMLSSTableViewReader::ReadCell(const TdxSpreadSheetXMLSSAttributes& AAttributes,
                                                  int32_t ARow, int32_t AColumn) {
  // A cell is made only when something goes into it.
  TdxSpreadSheetCell* cell = nullptr;
  // Creates the cell on first use and gives the same one afterwards, so style, value, formula and
  // comment all go into one cell.
  auto target = [&] {
    if (cell == nullptr) cell = FView->Rows().CreateCell(ARow, AColumn);  // a plain row needs no item
    return cell;
  };
  // Returning without a skip is right here, as an empty element has no end to move to.
  if (FOptions.Contains(PO::cpoSkipBlanks) && FNode.IsEmptyElement()) return;
  if (FOptions.Contains(PO::cpoNumberFormatting) || FOptions.Contains(PO::cpoStyles)) {
    if (const std::string* id = AAttributes.Find("ss:StyleID")) {
      if (TdxSpreadSheetCellStyleHandle* style = FReader->FindStyle(platform::FromUtf8(*id))) {
        TdxSpreadSheetCell* c = target();
        if (!FOptions.Contains(PO::cpoStyles)) {
          // With number formatting alone, the cell keeps its own style and takes over just the
          // format code.
          c->Style().DataFormat().SetFormatCode(style->DataFormat()->FormatCode());
        } else {
          // Has to be asked before the new style replaces the old one. A cell that was unlocked
          // before stays unlocked, whatever the incoming style says.
          const bool unlocked = c->StyleHandle() != nullptr &&
                                !c->StyleHandle()->States().Contains(TdxSpreadSheetCellState::csLocked);
          c->SetStyleHandle(style);
          if (unlocked) c->Style().SetLocked(false);
        }
      }
    }
  }
  const bool values = FOptions.Contains(PO::cpoValues);
  const bool formula = FOptions.Contains(PO::cpoFormulas) && AAttributes.Has("ss:Formula");
  if (values) {
    TdxSpreadSheetCell* c = target();
    // Reading values replaces the former content even when the element has no Data child.
    c->Clear();
    if (const std::string* href = AAttributes.Find("ss:HRef")) {
      // A reference to the map's entry, so the link that is found or added below is remembered
      // without another step. A cell met twice then updates its one link.
      TdxSpreadSheetHyperlink*& link = FAddedHyperlinks[{ARow, AColumn}];
      if (link == nullptr && FHadHyperlinks) {
        link = FView->Hyperlinks().FindItem(ARow, AColumn);
        // Only a link whose area starts at this cell is reused. One that merely covers the cell
        // belongs to another cell and is left alone.
        if (link != nullptr && (link->Area().Left != AColumn || link->Area().Top != ARow)) link = nullptr;
      }
      if (link == nullptr) link = FView->Hyperlinks().Add(ARow, AColumn);
      link->SetValue(platform::FromUtf8(*href));
      if (AAttributes.Has("x:HRefScreenTip")) link->SetScreenTip(AAttributes.Text("x:HRefScreenTip"));
    }
    if (formula) {
      const std::string* range = AAttributes.Find("ss:ArrayRange");
      // Relative parts of the range are counted from this cell. Text that cannot be read is passed
      // on as cxInvalidRect.
      const TRect area = range != nullptr ? ParseArrayRange(*range, ARow, AColumn) : cxInvalidRect;
      // Only queued here, since the formula may refer to sheets and names that are not read yet.
      FReader->FormulasRefs().Add(c, AAttributes.Text("ss:Formula"), range != nullptr, false, area);
    }
  }
  bool valueRead = false;
  ForEachXmlssChild(FNode, [&](const std::string& AKey) {
    if (AKey == "ss:Data" && values && !valueRead) {
      // Only the first Data element gives the value; later ones are skipped.
      valueRead = true;
      TdxSpreadSheetXMLSSAttributes data;
      data.Read(FNode);
      ReadCellValue(data, data.Text("ss:Type"), target());
    } else if (AKey == "ss:Comment" && FOptions.Contains(PO::cpoComments)) {
      ReadComment(target());
    } else {
      FNode.SkipElement();
    }
  });
}

void TdxSpreadSheetXMLSSTableViewReader::ReadComment(TdxSpreadSheetCell* ACell) {
  // The attributes are read before the walk into the children moves the reader off the Comment
  // element; they are used only at the end.
  TdxSpreadSheetXMLSSAttributes attributes;
  attributes.Read(FNode);
  String text;
  bool textRead = false;
  ForEachXmlssChild(FNode, [&](const std::string& AKey) {
    if (AKey == "ss:Data" && !textRead) {
      textRead = true;
      text = ReadCommentText();
    } else {
      FNode.SkipElement();
    }
  });
  TdxSpreadSheetContainers& containers = FView->Containers();
  // An existing comment of the cell is updated, so a cell does not get a second one.
  TdxSpreadSheetCommentContainer* comment = containers.FindCommentContainer(ACell);
  if (comment == nullptr) comment = containers.AddCommentContainer(ACell);
  comment->BeginChanging();
  platform::TryFinally(
      [&] {
        comment->SetAuthor(attributes.Text("ss:Author"));
        comment->SetAnchorType(TdxSpreadSheetContainerAnchorType::catAbsolute);
        comment->Calculator().UpdateAnchors(TdxSpreadSheetCommentContainer::GetDefaultPosition(FView, ACell));
        comment->SetVisible(attributes.Integer("ss:ShowAlways", 0) != 0);
        comment->SetText(text);
      },
      [&] { comment->EndChanging(); });
}

String TdxSpreadSheetXMLSSTableViewReader::ReadCommentText() {
  // The comment keeps plain text: the texts of the font elements, in document order.
  String text;
  if (FNode.IsEmptyElement()) return text;
  const int32_t depth = FNode.Depth();
  while (FNode.Read()) {
    const platform::XmlNodeType type = FNode.NodeType();
    if (type == platform::XmlNodeType::EndElement) {
      // The ends of nested font elements are passed over; only the end of the Data element
      // finishes the text.
      if (FNode.Depth() == depth) return text;
    } else if (type == platform::XmlNodeType::Element) {
      if (FNode.Depth() - depth > TdxSpreadSheetXMLSSReader::MaxTextNesting)
        throw platform::XmlException(u"formatted text nested too deeply");
    } else if (type == platform::XmlNodeType::Text || type == platform::XmlNodeType::CData ||
               type == platform::XmlNodeType::Whitespace ||
               type == platform::XmlNodeType::SignificantWhitespace) {
      text += FNode.Value();
    }
  }
  throw platform::XmlException(u"the document ends inside an element");
}

void TdxSpreadSheetXMLSSTableViewReader::ReadCellValue(
    const TdxSpreadSheetXMLSSAttributes& /*ACellAttributes*/, const String& AType,
    TdxSpreadSheetCell* ACell) {
  if (AType == u"String") {
    bool formatted = false;
    // The cell's font is the base for the formatted runs, which is why ReadCell sets the style
    // before it reads the value. A cell without a style gives null.
    TdxSpreadSheetFontHandle* font = ACell->StyleHandle() != nullptr ? ACell->StyleHandle()->Font() : nullptr;
    TdxSpreadSheetSharedString* text = ReadString(font, formatted);
    ACell->SetAsSharedString(text);
    return;
  }
  // The text is read before the type is looked at, so the reader reaches the end of the element
  // for an unknown type too; the cell then gets no value.
  const String text = FNode.IsEmptyElement() ? String() : FNode.ReadElementText();
  if (AType == u"Boolean") {
    const std::string utf8 = platform::ToUtf8(text);
    // Three spellings of true are accepted, and also whole numbers other than "0", so "-1" is true
    // and "yes" is false.
    ACell->SetAsBoolean(
        utf8 == "true" || utf8 == "TRUE" || utf8 == "True" ||
        (!utf8.empty() && utf8 != "0" && utf8.find_first_not_of("0123456789-") == std::string::npos));
  } else if (AType == u"Error") {
    // An error text the model does not know is kept as a string, so what the document showed is
    // not lost.
    const TdxSpreadSheetFormulaErrorCode code = ErrorFromText(text);
    if (code != TdxSpreadSheetFormulaErrorCode::ecNone)
      ACell->SetAsError(code);
    else
      ACell->SetAsString(text);
  } else if (AType == u"Number") {
    double value = 0;
    // Text that is no number is kept as a string, while an empty one leaves the cell without a
    // value. Dates below are handled alike.
    if (ParseNumber(platform::ToUtf8(text), value))
      ACell->SetAsFloat(value);
    else if (!text.empty())
      ACell->SetAsString(text);
  } else if (AType == u"DateTime") {
    double value = 0;
    if (dxXMLSSTryParseDateTime(platform::ToUtf8(text), value))
      ACell->SetAsDateTime(value);
    else if (!text.empty())
      ACell->SetAsString(text);
  }
}

TdxSpreadSheetSharedString* TdxSpreadSheetXMLSSTableViewReader::ReadString(
    TdxSpreadSheetFontHandle* ADefaultFont, bool& AFormatted) {
  TdxSpreadSheetSharedStringTable& strings = FReader->GetStringTable();
  AFormatted = false;
  if (FNode.IsEmptyElement()) return strings.Add(String());
  // Walks the descendants in document order; every text takes the font of the elements around
  // it, which a stack of the open elements keeps.
  const int32_t depth = FNode.Depth();
  String text;
  struct TRun {
    // Counted from 1: a run that begins with the first character has Start 1.
    int32_t Start;
    TdxSpreadSheetFontHandle* Font;
  };
  std::vector<TRun> runs;
  // The open font elements, outermost first. They are not pushed when empty, since no end element
  // would come to pop them.
  std::vector<std::pair<std::string, TdxSpreadSheetXMLSSAttributes>> open;
  TdxSpreadSheetFonts& fonts = FReader->GetCellStyles().Fonts();
  // Builds the font of the current text: the cell's font, or a new default one, with the open
  // elements applied from the outside in. An inner colour or face thus overrides an outer one,
  // while bold and the other flags add up.
  auto runFont = [&] {
    TdxSpreadSheetFontHandle* font = fonts.CreateFont();
    TdxSpreadSheetFontHandle* base = ADefaultFont != nullptr ? ADefaultFont : font;
    font->Charset = base->Charset;
    font->Name = base->Name;
    font->Size = base->Size;
    font->Color = ADefaultFont != nullptr ? base->Color : 0;
    for (const auto& [key, attributes] : open) {
      if (key == "html:B") font->Style.Include(TFontStyle::fsBold);
      if (key == "html:I") font->Style.Include(TFontStyle::fsItalic);
      if (key == "html:U") font->Style.Include(TFontStyle::fsUnderline);
      if (key == "html:S") font->Style.Include(TFontStyle::fsStrikeOut);
      if (key == "html:Font") {
        if (const std::string* color = attributes.Find("html:Color")) font->Color = ParseColor(*color);
        if (attributes.Has("html:Face")) font->Name = attributes.Text("html:Face");
        if (attributes.Has("html:Size"))
          font->Size =
              static_cast<int32_t>(std::clamp<int64_t>(attributes.Integer("html:Size", font->Size), 1, 409));
        if (attributes.Has("x:CharSet"))
          font->Charset =
              static_cast<TFontCharset>(std::clamp<int64_t>(attributes.Integer("x:CharSet", 0), 0, 255));
      }
    }
    // AddFont gives the shared handle, so equal fonts can be told by their address when the runs
    // are joined below.
    return FReader->AddFont(font);
  };
  while (FNode.Read()) {
    const platform::XmlNodeType type = FNode.NodeType();
    if (type == platform::XmlNodeType::EndElement) {
      if (FNode.Depth() == depth) break;
      if (!open.empty()) open.pop_back();
    } else if (type == platform::XmlNodeType::Element) {
      // Set by any element and not reset, so text after a closed font element also gets a run.
      // That run returns it to the cell's font.
      AFormatted = true;
      if (static_cast<int32_t>(open.size()) >= TdxSpreadSheetXMLSSReader::MaxTextNesting)
        throw platform::XmlException(u"formatted text nested too deeply");
      TdxSpreadSheetXMLSSAttributes attributes;
      attributes.Read(FNode);
      if (!FNode.IsEmptyElement()) open.emplace_back(dxXMLSSElementKey(FNode), std::move(attributes));
    } else if (type == platform::XmlNodeType::Text || type == platform::XmlNodeType::CData ||
               type == platform::XmlNodeType::Whitespace ||
               type == platform::XmlNodeType::SignificantWhitespace) {
      const String part = FNode.Value();
      if (part.empty()) continue;
      // Text before the first element needs no run, as it is shown in the cell's font: "plain"
      // followed by a bold word gives one run, starting at 6.
      if (AFormatted || !open.empty()) {
        // Run positions have 32 bits; text that starts beyond that range is still added, but
        // without a run of its own.
        if (static_cast<int64_t>(text.size()) + 1 <= INT32_MAX)
          runs.push_back({static_cast<int32_t>(text.size()) + 1, runFont()});
      }
      text += part;
    }
  }
  // Without any element inside there are no runs, and a plain shared string is enough.
  if (!AFormatted) return strings.Add(text);
  TdxSpreadSheetFormattedSharedString* formatted = FReader->CreateFormattedSharedString(text);
  // Neighbouring runs of one font are one run.
  TdxSpreadSheetFontHandle* previous = nullptr;
  for (const TRun& run : runs) {
    // Two text pieces in a row may share a font, for example around an empty element; the first
    // run then covers both.
    if (run.Font == previous) continue;
    formatted->Runs().Add(run.Start, run.Font);
    previous = run.Font;
  }
  return FReader->AddFormattedSharedString(formatted);
}

// Format

TdxSpreadSheetCustomReaderClass TdxSpreadSheetXMLSSFormat::GetReader() const {
  // The reader class is represented by a pointer to a factory function made for this type.
  return &dxSpreadSheetReaderFactory<TdxSpreadSheetXMLSSReader>;
}
