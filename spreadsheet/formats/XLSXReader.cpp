/*
 * Loads a workbook package into the spreadsheet model. ReadData finds the workbook part and runs
 * its parser, which first has the theme, the styles and the shared strings read, because the
 * sheets refer to their entries by index, then each worksheet in turn and the defined names. The
 * parsers share state through lists in the reader, whose positions are the indexes used in the
 * file. Worksheets and shared strings are streamed, since they can be huge, while the smaller
 * parts are read as trees. Formulas and link targets are only collected on the way and resolved at
 * the end, when the sheets and names they mention exist. Most damage is reported and costs just
 * the item concerned; a part that cannot be parsed ends the load with a reader error.
 */
#include "spreadsheet/formats/XLSXReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

#include "platform/core/CountedHandle.h"
#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/FormatTexts.h"
#include "spreadsheet/formats/PrintAreasHelper.h"
#include "spreadsheet/formats/XLSXDrawing.h"
#include "spreadsheet/formats/XLSXHelper.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingIconSet.h"
#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/model/SpreadSheetUtils.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"

using platform::XmlNodeType;
using platform::XmlReader;
using Node = TdxSpreadSheetXMLNode;
using MT = TdxSpreadSheetMessageType;

namespace {

// Theme elements are looked up in this namespace, so the prefix a file gives them does not matter.
constexpr std::string_view kDrawingNamespace = "http://schemas.openxmlformats.org/drawingml/2006/main";
// Wider than any paper a printer takes; a margin beyond it is damage.
constexpr double kMaxMarginInches = 100;

// The plain decimals that cells hold ("-12", "3.25"): at most 2^53 as digits without the point,
// at most 22 digits after it. Both the digits and the power of ten are then exact doubles, so
// one division gives the correctly rounded value, the one the general parse gives; anything
// else (exponents, more digits) is left to it.
bool ParsePlainDecimal(const char* ABegin, const char* AEnd, double& AValue) {
  // 1e22 is the largest power of ten that a double holds exactly, which is why the table and the
  // limit on fraction digits end there.
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* at = ABegin;
  const bool negative = at < AEnd && *at == '-';
  if (negative) ++at;
  uint64_t digits = 0;
  int32_t count = 0, fraction = 0;
  const char* const whole = at;
  // The count of digits runs on through the fraction loop. Nineteen decimal digits always fit 64
  // bits, so the sum cannot overflow; a twentieth digit stays unread and sends the text to the
  // general parse.
  for (; at < AEnd && *at >= '0' && *at <= '9' && count < 19; ++at, ++count)
    digits = digits * 10 + static_cast<uint64_t>(*at - '0');
  // Text that starts with the point, such as ".5", is not handled here but left to the general
  // parse, as is a point with no digit after it.
  if (at == whole) return false;
  if (at < AEnd && *at == '.') {
    const char* const first = ++at;
    for (; at < AEnd && *at >= '0' && *at <= '9' && count < 19; ++at, ++count)
      digits = digits * 10 + static_cast<uint64_t>(*at - '0');
    fraction = static_cast<int32_t>(at - first);
    if (fraction == 0) return false;
  }
  if (at != AEnd || digits > (uint64_t{1} << 53) || fraction > 22) return false;
  // For "-12.50" the digits are 1250 and the fraction is 2, so 1250 / 100 gives 12.5 and the sign
  // makes it -12.5.
  const double value = static_cast<double>(digits) / kPowersOfTen[fraction];
  AValue = negative ? -value : value;
  return true;
}

// The whole text must be a finite number once blanks and control characters around it are dropped.
// AValue has a meaning only when the result is true, because a partly numeric text such as "12abc"
// may already have changed it.
bool ParseXlsxDouble(std::string_view AText, double& AValue) {
  size_t begin = 0, end = AText.size();
  while (begin < end && static_cast<uint8_t>(AText[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<uint8_t>(AText[end - 1]) <= ' ') --end;
  // std::from_chars accepts a minus sign but no plus sign.
  if (begin < end && AText[begin] == '+') ++begin;
  if (begin == end) return false;
  if (ParsePlainDecimal(AText.data() + begin, AText.data() + end, AValue)) return true;
  const auto [ptr, error] = std::from_chars(AText.data() + begin, AText.data() + end, AValue);
  // std::from_chars also reads "inf" and "nan", which no cell or threshold may hold, so finiteness
  // is tested as well as the end of the text.
  return error == std::errc() && ptr == AText.data() + end && std::isfinite(AValue);
}

// Strict: no blanks around the digits and nothing after them, and a number beyond 64 bits fails
// instead of wrapping. Callers decide what a failure costs.
bool ParseInteger(std::string_view AText, int64_t& AValue) {
  if (!AText.empty() && AText.front() == '+') AText.remove_prefix(1);
  const auto [ptr, error] = std::from_chars(AText.data(), AText.data() + AText.size(), AValue);
  return error == std::errc() && ptr == AText.data() + AText.size() && !AText.empty();
}

// As ParseInteger; the short runs of digits that style and string indexes are, without the
// general parse.
bool ParseIndex(std::string_view AText, int64_t& AValue) {
  // Nine digits cannot overflow the sum below. Longer texts go to the general parse, which checks
  // the range.
  if (AText.empty() || AText.size() > 9) return ParseInteger(AText, AValue);
  int64_t result = 0;
  for (const char c : AText) {
    // A sign or any other character hands the whole text over, so "-1" still comes out as -1 and
    // is refused later by the caller's range check.
    if (c < '0' || c > '9') return ParseInteger(AText, AValue);
    result = result * 10 + (c - '0');
  }
  AValue = result;
  return true;
}

// A name compared as dxSameTextUtf8 does, the exact spelling first.
bool IsName(std::string_view AName, std::string_view AExpected) {
  return AName.size() == AExpected.size() && (AName == AExpected || dxSameTextUtf8(AName, AExpected));
}

// Numbers are true when not zero, so "1" and "2" are both true; otherwise only "true", in any
// letter case, is. Everything else, including damaged text, reads as false without a message.
bool ParseBoolean(std::string_view AText) {
  int64_t number = 0;
  if (ParseInteger(AText, number)) return number != 0;
  return dxSameTextUtf8(AText, "true");
}

// The column of an A1 reference ("$" marks allowed); -1 when it is none or off the grid. The
// row, when present, goes to ARow (-1 when absent or off the grid).
int32_t ParseCellReference(std::string_view AText, int32_t* ARow = nullptr) {
  // Trace of "$AB$12": A makes the column 1, B makes it 1 * 26 + 2 = 28, so the result is 27,
  // counted from zero, and ARow becomes 11.
  size_t at = 0;
  if (at < AText.size() && AText[at] == '$') ++at;
  int64_t column = 0;
  const size_t letters = at;
  // Four letters are enough to exceed the last column, XFD, so longer names need not be summed. A
  // fifth letter would remain unread and fail the test for digits below.
  while (at < AText.size() && at - letters < 4) {
    char c = AText[at];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c < 'A' || c > 'Z') break;
    column = column * 26 + (c - 'A' + 1);
    ++at;
  }
  if (at == letters || column - 1 > dxSpreadSheetMaxColumnIndex) return -1;
  if (at < AText.size() && AText[at] == '$') ++at;
  int64_t row = 0;
  const size_t digits = at;
  // At most nine digits keep the row small; a longer number leaves digits unread and makes the
  // whole text no reference.
  while (at < AText.size() && AText[at] >= '0' && AText[at] <= '9' && at - digits < 9)
    row = row * 10 + (AText[at++] - '0');
  // A column alone ("A") or an area ("A1:B2") is no cell reference. ARow is not written on this
  // path, so callers set it to -1 beforehand.
  if (at != AText.size() || at == digits) return -1;
  // A row off the grid does not fail the call: the column is still returned and ARow tells. A
  // caller that passes no ARow does not learn of it.
  if (ARow) *ARow = row >= 1 && row <= dxSpreadSheetMaxRowCount ? static_cast<int32_t>(row - 1) : -1;
  return static_cast<int32_t>(column - 1);
}

// A well-formed cell reference whose column or row lies beyond the sheet ("XFE1", "A1048577").
bool IsPastTheGrid(std::string_view AText) {
  size_t at = 0;
  if (at < AText.size() && AText[at] == '$') ++at;
  int64_t column = 0;
  const size_t letters = at;
  while (at < AText.size() &&
         ((AText[at] >= 'A' && AText[at] <= 'Z') || (AText[at] >= 'a' && AText[at] <= 'z'))) {
    // Once past the last column the sum stops growing, so a name of any length cannot overflow it.
    // XFE gives 24 * 676 + 6 * 26 + 5 = 16385, one more than the sheet has. Setting bit 0x20 turns
    // a capital letter into a small one.
    if (column <= dxSpreadSheetMaxColumnCount) column = column * 26 + ((AText[at] | 0x20) - 'a' + 1);
    ++at;
  }
  if (at == letters) return false;
  if (at < AText.size() && AText[at] == '$') ++at;
  int64_t row = 0;
  const size_t digits = at;
  while (at < AText.size() && AText[at] >= '0' && AText[at] <= '9') {
    if (row <= dxSpreadSheetMaxRowCount) row = row * 10 + (AText[at] - '0');
    ++at;
  }
  if (at != AText.size() || at == digits) return false;
  // Rows count from 1 in a reference, so "A0" is well formed but off the grid too. ReadCell uses
  // the answer to tell a cell that must be dropped from a text that is merely damaged.
  return column > dxSpreadSheetMaxColumnCount || row > dxSpreadSheetMaxRowCount || row == 0;
}

// A single cell counts as an area of one. Corners may come in any order: "C5:A1" gives left 0, top
// 0, right 2, bottom 4. Whole columns ("A:C") and areas off the grid fail, and AArea is then left
// as it was.
bool ParseArea(std::string_view AText, TRect& AArea) {
  const size_t colon = AText.find(':');
  int32_t top = -1, bottom = -1;
  const int32_t left = ParseCellReference(AText.substr(0, colon), &top);
  if (left < 0 || top < 0) return false;
  int32_t right = left;
  bottom = top;
  if (colon != std::string_view::npos) {
    right = ParseCellReference(AText.substr(colon + 1), &bottom);
    if (right < 0 || bottom < 0) return false;
  }
  AArea = TRect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  return true;
}

// Turns the file's alpha, red, green, blue digits into a TColor, which holds red in its lowest
// byte: "FF336699" becomes 0x996633. The alpha digits are dropped.
TColor DecodeColor(std::string AText) {
  // Short text is filled with zeros on the right: "12" is read as "120000", a dark red.
  if (AText.size() < 6) AText.append(6 - AText.size(), '0');
  // Six digits carry no alpha. The opaque one added here keeps "000000" a real black, since eight
  // zero digits mean no colour further down.
  if (AText.size() == 6) AText = "FF" + AText;
  if (AText.size() == 7) AText = "0" + AText;
  uint32_t value = 0;
  const auto [ptr, error] =
      std::from_chars(AText.data(), AText.data() + std::min<size_t>(AText.size(), 8), value, 16);
  // Text that is not hexadecimal gives the default colour; digits beyond the eighth are not looked
  // at.
  if (error != std::errc() || ptr != AText.data() + std::min<size_t>(AText.size(), 8)) return clDefault;
  if (value == 0) return clNone;
  return static_cast<TColor>(((value >> 16) & 0xFF) | (value & 0xFF00) | ((value & 0xFF) << 16));
}

// Compares with the texts the model itself gives its error codes, letter for letter. ecNone means
// the text is no known error, and SetCellValue then keeps it as plain text.
TdxSpreadSheetFormulaErrorCode ErrorCodeFromText(const String& AText) {
  for (int32_t code = 1; code <= 7; ++code) {
    const auto error = static_cast<TdxSpreadSheetFormulaErrorCode>(code);
    if (dxSpreadSheetUtils::ErrorCodeToString(error) == AText) return error;
  }
  return TdxSpreadSheetFormulaErrorCode::ecNone;
}

// Some programs write their own union operator "~" into packages. The file's syntax has no
// operator of that name, so outside texts and quoted sheet names it can only mean the ","
// that unites references.
void UnionOperatorsAsCommas(String& AText) {
  if (AText.find(u'~') == String::npos) return;
  // Holds the quote character that opened the current text or sheet name, or 0 outside. Thus
  // =A1~B1&"~" becomes =A1,B1&"~": only the first tilde is an operator.
  Char quote = 0;
  for (Char& c : AText) {
    if (quote != 0) {
      if (c == quote) quote = 0;  // a doubled quote closes and opens again: nothing changes
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'~') {
      c = u',';
    }
  }
}

// The text inside the element the reader stands on, as UTF-8.
// The concatenated text inside the element the reader stands on (nested elements' text
// included) into AText, leaving the reader on its end. The nesting is counted here rather than
// asked of the reader at every node: a cell's value is one of these, a million times a sheet.
void ReadElementTextUtf8(XmlReader& AReader, std::string& AText) {
  // Clearing keeps the buffer's room, which is why the worksheet parser passes the same string for
  // every cell.
  AText.clear();
  if (AReader.IsEmptyElement()) return;
  int32_t open = 0;  // elements open inside it
  while (AReader.Read()) {
    switch (AReader.NodeType()) {
      case XmlNodeType::EndElement:
        // The first end element met while nothing is open inside belongs to the element itself.
        // The reader stays on it, so the caller's next Read goes on after the element.
        if (open-- == 0) return;
        break;
      case XmlNodeType::Element:
        // An empty element such as <t/> has no end node of its own; counting it would make the
        // loop run past the end of the element.
        if (!AReader.IsEmptyElement()) ++open;
        break;
      case XmlNodeType::Text:
      case XmlNodeType::CData:
      case XmlNodeType::Whitespace:
      case XmlNodeType::SignificantWhitespace:
        AText.append(AReader.ValueUtf8());
        break;
      default:
        break;
    }
  }
}

std::string ReadElementTextUtf8(XmlReader& AReader) {
  std::string result;
  ReadElementTextUtf8(AReader, result);
  return result;
}

// Strips a namespace prefix: "x:row" gives "row".
std::string_view LocalPart(std::string_view AName) {
  const size_t colon = AName.find(':');
  return colon == std::string_view::npos ? AName : AName.substr(colon + 1);
}

}  // namespace

// Changes only the ASCII letters. Part names and relationship ids are compared this way,
// independent of the system's language.
String LowerAscii(String AText) {
  for (Char& c : AText)
    if (c >= u'A' && c <= u'Z') c = static_cast<Char>(c + 32);
  return AText;
}

bool SameTextAscii(const String& A, const String& B) { return LowerAscii(A) == LowerAscii(B); }

// Undoes the format's escape for characters XML cannot carry: "_x000D_" becomes the single
// character 13. An escaped underscore shields what follows it: "_x005F_x000D_" gives the literal
// text "_x000D_", because the search goes on behind the seven characters just replaced. An
// underscore that starts no complete escape is copied as it is.
String dxXLSXDecodeText(std::string_view ATextUtf8) {
  String text = platform::FromUtf8(ATextUtf8);
  if (text.find(u"_x") != String::npos) {
    String result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
        uint32_t code = 0;
        bool hex = true;
        for (size_t k = i + 2; k < i + 6 && hex; ++k) {
          const Char c = text[k];
          const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                            : c >= u'a' && c <= u'f' ? c - u'a' + 10
                            : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                     : -1;
          hex = digit >= 0;
          code = code * 16 + static_cast<uint32_t>(std::max(digit, 0));
        }
        if (hex) {
          result += static_cast<Char>(code);
          // Together with the loop's own step this passes the seven characters of the escape.
          i += 6;
          continue;
        }
      }
      result += text[i];
    }
    text = std::move(result);
  }
  // The length limit is applied after decoding, since each escape shrinks from seven characters to
  // one.
  return dxSpreadSheetLimitCellText(std::move(text));
}

// The counterpart of dxXLSXDecodeText: an underscore that would be taken for the start of an
// escape is itself escaped, so the text "_x000D_" is written "_x005F_x000D_" and reads back
// unchanged. Texts without such a pattern come back as they are.
String dxXLSXEncodeText(const String& AText) {
  if (AText.find(u"_x") == String::npos) return AText;
  String result;
  for (size_t i = 0; i < AText.size(); ++i) {
    if (AText[i] == u'_' && i + 6 < AText.size() && AText[i + 1] == u'x' && AText[i + 6] == u'_' &&
        std::all_of(AText.begin() + static_cast<std::ptrdiff_t>(i) + 2,
                    AText.begin() + static_cast<std::ptrdiff_t>(i) + 6, [](Char c) {
                      return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
                    }))
      result += u"_x005F";
    // The underscore is still copied after the inserted "_x005F" and closes that escape.
    result += AText[i];
  }
  return result;
}

// --- TdxSpreadSheetXLSXReaderRels ---------------------------------------------------------

String TdxSpreadSheetXLSXReaderRels::GetRelsFileNameForFile(const String& AFileName) {
  // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". An empty name gives "_rels/.rels", the
  // relationships of the package itself, which is how the reader asks for the workbook and the
  // document properties.
  String name = AFileName;
  std::replace(name.begin(), name.end(), u'\\', u'/');
  const size_t slash = name.rfind(u'/');
  const String folder = slash == String::npos ? String() : name.substr(0, slash + 1);
  return folder + u"_rels/" + name.substr(slash == String::npos ? 0 : slash + 1) + u".rels";
}

void TdxSpreadSheetXLSXReaderRels::Load(TdxSpreadSheetXLSXReader& AReader, const String& AOwnerFileName) {
  FItems.clear();
  const String relsName = GetRelsFileNameForFile(AOwnerFileName);
  // A part without relationships is normal: the list stays empty and later lookups find nothing.
  if (!AReader.FileExists(relsName)) return;
  std::unique_ptr<TdxSpreadSheetXMLDocument> document = AReader.ReadXML(relsName);
  if (!document || !document->Root()) return;
  const size_t slash = AOwnerFileName.find_last_of(u"/:");
  const String folder = slash == String::npos ? String() : AOwnerFileName.substr(0, slash + 1);
  const Node& root = *document->Root();
  for (int32_t i = 0; i < root.Count(); ++i) {
    const Node& item = *root.Items(i);
    String target = item.AttrAsString("Target");
    std::replace(target.begin(), target.end(), u'\\', u'/');
    const std::string type = item.Attr("Type");
    const bool external = dxSameTextUtf8(item.Attr("TargetMode"), "External");
    // External targets and hyperlinks are kept as written; the others become names of parts
    // counted from the package root, ready to be opened.
    if (!external && type != dxXLSX::sdxXLSXHyperlinkRelationship) {
      if (!target.empty() && target.front() == u'/')
        target.erase(0, 1);
      else
        target = folder + target;
      // Folds parent steps. In "xl/worksheets/../drawings/drawing1.xml" the step is found at 13
      // and the slash before it at 2, so 14 characters are erased from 3 and
      // "xl/drawings/drawing1.xml" remains. When no slash stands before the step, the text goes
      // from its start.
      for (size_t at = target.find(u"/../", 1); at != String::npos && at > 0; at = target.find(u"/../", 1)) {
        const size_t start = target.rfind(u'/', at - 1);
        target.erase(start == String::npos ? 0 : start + 1, at + 4 - (start == String::npos ? 0 : start + 1));
      }
    }
    const String id = item.AttrAsString("Id");
    // Ids are compared without regard to case. A repeated id overwrites the earlier entry in
    // place, so the last one in the part counts.
    auto it = std::find_if(FItems.begin(), FItems.end(),
                           [&](const TItem& AItem) { return SameTextAscii(AItem.ID, id); });
    if (it == FItems.end()) it = FItems.insert(FItems.end(), TItem{id, {}, {}, false});
    it->FileName = target;
    it->FileType = type;
    it->External = external;
  }
}

// The pointer goes into FItems and holds until the next Load. Null means the file names a
// relationship it does not have, and callers must expect that.
const TdxSpreadSheetXLSXReaderRels::TItem* TdxSpreadSheetXLSXReaderRels::Find(const String& AID) const {
  for (const TItem& item : FItems)
    if (SameTextAscii(item.ID, AID)) return &item;
  return nullptr;
}

const TdxSpreadSheetXLSXReaderRels::TItem* TdxSpreadSheetXLSXReaderRels::FindByType(
    std::string_view AType) const {
  // Several relationships can share a type; the first in file order is taken.
  for (const TItem& item : FItems)
    if (dxSameTextUtf8(item.FileType, AType)) return &item;
  return nullptr;
}

std::vector<TColor> dxXLSXReadThemeColors(const TdxSpreadSheetXMLDocument& ADocument,
                                          const std::function<void()>& AOnMissing) {
  std::vector<TColor> result;
  const Node* root = ADocument.Root();
  const Node* elements = root ? root->FindChildNs("themeElements", kDrawingNamespace) : nullptr;
  const Node* scheme = elements ? elements->FindChildNs("clrScheme", kDrawingNamespace) : nullptr;
  // Without a colour scheme the list stays empty, so every theme index is then out of range for
  // ReadColor.
  if (scheme == nullptr) return result;
  // One colour is added for each name of the table, found or not, so that a position in the result
  // stays the theme index even when the file lacks an entry.
  for (std::string_view name : dxXLSX::XLSXThemeColorNames) {
    const Node* entry = scheme->FindChildNs(name, kDrawingNamespace);
    TColor color = clDefault;
    bool found = false;
    if (entry != nullptr && entry->First() != nullptr) {
      const Node& value = *entry->First();
      if (value.Is("srgbClr", kDrawingNamespace)) {
        color = DecodeColor(value.Attr("val"));
        found = true;
      } else if (value.Is("sysClr", kDrawingNamespace)) {
        // The system colours a theme names are those of a default desktop.
        const std::string system = value.Attr("val");
        // The two window colours are fixed. Other system colours use the value the writing program
        // last saw for them, when it noted one.
        color = dxSameTextUtf8(system, "windowText") ? 0x000000
                : dxSameTextUtf8(system, "window")   ? 0xFFFFFF
                : value.HasAttr("lastClr")           ? DecodeColor(value.Attr("lastClr"))
                                                     : clDefault;
        found = true;
      }
    }
    // An entry that holds some other kind of colour element counts as missing too and gives the
    // default colour.
    if (!found && AOnMissing) AOnMissing();
    result.push_back(color);
  }
  return result;
}

// --- parsers ------------------------------------------------------------------------------

class TdxSpreadSheetXLSXReaderCustomParser : public TdxSpreadSheetCustomPackedReaderParser {
 public:
  // A font read and interned, counted while it is held: a throw before it finds its holder
  // gives the reference back.
  using TFontReference = platform::CountedHandle<TdxSpreadSheetFontHandle>;

  explicit TdxSpreadSheetXLSXReaderCustomParser(TdxSpreadSheetXLSXReader* AOwner)
      : TdxSpreadSheetCustomPackedReaderParser(AOwner), FReader(AOwner) {}

  // A SpreadsheetML colour element.
  TColor ReadColor(const Node* ANode) {
    // The first form present decides, in the order rgb, theme, indexed, auto. A missing element
    // means no colour (clNone), while a damaged one means the default colour (clDefault); callers
    // treat the two differently, for instance when they fill a solid brush.
    if (ANode == nullptr) return clNone;
    if (const std::string* rgb = ANode->FindAttr("rgb")) return DecodeColor(*rgb);
    if (ANode->HasAttr("theme")) {
      const int64_t index = ANode->AttrAsInteger("theme", -1);
      // Also reached when the package has no theme, since the list is empty then.
      if (index < 0 || index >= static_cast<int64_t>(FReader->FThemedColors.size())) {
        DoErrorFmt(platform::GetResourceString(sdxErrorInvalidColorIndex), {index}, MT::ssmtWarning);
        return clDefault;
      }
      // The theme colour is lightened or darkened by "tint", whose range is -1 to 1; values beyond
      // it are clamped. The result is a fixed colour that no longer follows the theme.
      return TdxSpreadSheetColorHelper::ApplyTint(FReader->FThemedColors[static_cast<size_t>(index)],
                                                  std::clamp(ANode->AttrAsFloat("tint", 0), -1.0, 1.0));
    }
    if (ANode->HasAttr("indexed")) {
      int64_t index = ANode->AttrAsInteger("indexed", -1);
      // A palette in the styles part replaces the built-in one completely. An index beyond it
      // quietly gives the default colour.
      if (!FReader->FIndexedColors.empty())
        return index >= 0 && index < static_cast<int64_t>(FReader->FIndexedColors.size())
                   ? FReader->FIndexedColors[static_cast<size_t>(index)]
                   : clDefault;
      // Indexes 0 to 7 repeat the eight colours that 8 to 15 name, so both 2 and 10 lead to
      // palette entry 2.
      if (index > 7) index -= 8;
      if (index >= 0 && index < dxSpreadSheetDefaultPaletteSize) return dxSpreadSheetDefaultPalette[index];
      // These are 64 and 65 of the file after the subtraction, the system foreground and
      // background, so they mean the default colour and deserve no warning.
      if (index == 56 || index == 57) return clDefault;
      DoErrorFmt(platform::GetResourceString(sdxErrorInvalidColorIndex), {index}, MT::ssmtWarning);
      return clDefault;
    }
    // Only an explicit "auto" asks for the default colour; an element that says nothing gives
    // none.
    return ANode->AttrAsBoolean("auto", false) ? clDefault : clNone;
  }

  // Fills a new font from a "font" or "rPr" element and interns it; the handle holds the
  // caller's reference.
  TFontReference ReadFont(const Node& ANode) {
    TdxSpreadSheetFontHandle* font = FReader->CreateFont();
    for (int32_t i = 0; i < ANode.Count(); ++i) {
      const Node& child = *ANode.Items(i);
      const std::string_view name = child.LocalName();
      if (dxSameTextUtf8(name, "vertAlign")) {
        const std::string value = child.Attr("val");
        if (dxSameTextUtf8(value, "superscript")) font->Script = TdxSpreadSheetFontScript::fsSuperscript;
        if (dxSameTextUtf8(value, "subscript")) font->Script = TdxSpreadSheetFontScript::fsSubscript;
      } else if (dxSameTextUtf8(name, "sz")) {
        // The model keeps whole points: 11.5 is rounded to 12 and 10.5 to 10, the even neighbour.
        // Clamping before the rounding keeps an absurd size within what the conversion can hold.
        font->Size = static_cast<int32_t>(std::clamp<int64_t>(
            platform::RoundHalfEven(std::clamp(child.AttrAsFloat("val", 11), 1.0, 409.0)), 1, 409));
      } else if (dxSameTextUtf8(name, "name") || dxSameTextUtf8(name, "rFont")) {
        // Font lists call the element "name", the runs of a rich text call it "rFont"; one method
        // serves both.
        font->Name = child.AttrAsString("val");
      } else if (dxSameTextUtf8(name, "charset")) {
        font->Charset = static_cast<TFontCharset>(std::clamp<int64_t>(child.AttrAsInteger("val", 0), 0, 255));
      } else if (dxSameTextUtf8(name, "color")) {
        font->Color = ReadColor(&child);
      } else if (dxSameTextUtf8(name, "b") || dxSameTextUtf8(name, "i") || dxSameTextUtf8(name, "strike")) {
        // The bare element switches the style on, so <b/> is bold and only an explicit false value
        // such as val="0" leaves it off.
        if (child.AttrAsBoolean("val", true))
          font->Style.Include(dxSameTextUtf8(name, "b")   ? TFontStyle::fsBold
                              : dxSameTextUtf8(name, "i") ? TFontStyle::fsItalic
                                                          : TFontStyle::fsStrikeOut);
      } else if (dxSameTextUtf8(name, "u")) {
        // The model has one kind of underline, so "double" and the accounting kinds all become it.
        if (!child.HasAttr("val") || child.Attr("val") != "none")
          font->Style.Include(TFontStyle::fsUnderline);
      }
    }
    // Comes after the last field is set, because interning works on the finished content of the
    // font.
    font->CalculateHash();
    return TFontReference(FReader->AddFont(font));
  }

  // A shared string from an "si" or "is" element, held for the caller.
  platform::CountedHandle<TdxSpreadSheetSharedString> ParseString(const Node& ANode) {
    TdxSpreadSheetSharedString* result = nullptr;
    // The common case of one text without runs avoids everything below. A string that has both
    // forms is read from its runs.
    if (const Node* t = ANode.FindChild("t"); t != nullptr && ANode.FindChild("r") == nullptr) {
      result = FReader->AddSharedString(dxXLSXDecodeText(t->Text()));
    } else {
      String text;
      std::vector<std::pair<int32_t, TFontReference>> runs;
      TdxSpreadSheetFontHandle* defaultFont = SpreadSheet()->CellStyles().Fonts().DefaultFont();
      for (int32_t i = 0; i < ANode.Count(); ++i) {
        const Node& run = *ANode.Items(i);
        if (!dxSameTextUtf8(run.LocalName(), "r")) continue;
        const Node* t = run.FindChild("t");
        if (t == nullptr) continue;
        TFontReference font;
        if (const Node* properties = run.FindChild("rPr")) font = ReadFont(*properties);
        // A run at the start of the text that has no font of its own, or the default one, is not
        // recorded. A string made of just such a run therefore becomes a plain shared string.
        // Starts count from 1: after "abc" the next run starts at 4.
        if (!text.empty() || (font && font.Get() != defaultFont))
          runs.emplace_back(static_cast<int32_t>(text.size()) + 1, std::move(font));
        // The text is decoded before it is added, so the starts of later runs count the characters
        // the cell will really show.
        text += dxXLSXDecodeText(t->Text());
      }
      text = dxSpreadSheetLimitCellText(std::move(text));
      if (runs.empty()) {
        result = FReader->AddSharedString(text);
      } else {
        TdxSpreadSheetFormattedSharedString* formatted = FReader->CreateFormattedSharedString(text);
        // The limit above may have cut the text, and a run that would start behind its new end is
        // left out. The list still holds a reference on each font while the runs are added.
        for (auto& [start, font] : runs)
          if (start <= static_cast<int32_t>(text.size())) formatted->Runs().Add(start, font.Get());
        formatted->CalculateHash();
        result = FReader->AddFormattedSharedString(formatted);
      }
    }
    // Takes a reference for the caller: dropping the result before the string is stored somewhere
    // may release it.
    return platform::CountedHandle<TdxSpreadSheetSharedString>(result);
  }

 protected:
  TdxSpreadSheetXLSXReader* FReader;  // not owned
};

namespace {
// A parser with no part of its own: the rich-text reading of the custom parser for the comments.
class TdxSpreadSheetXLSXReaderRichTextParser : public TdxSpreadSheetXLSXReaderCustomParser {
 public:
  using TdxSpreadSheetXLSXReaderCustomParser::TdxSpreadSheetXLSXReaderCustomParser;
  // Never scheduled as a task; it is created just for ParseString.
  void Execute() override {}
};
}  // namespace

platform::CountedHandle<TdxSpreadSheetSharedString> dxXLSXParseRichText(TdxSpreadSheetXLSXReader& AReader,
                                                                        const Node& ANode) {
  return TdxSpreadSheetXLSXReaderRichTextParser(&AReader).ParseString(ANode);
}

// The twelve scheme colours of the theme.
class TdxSpreadSheetXLSXReaderThemeParser : public TdxSpreadSheetXLSXReaderCustomParser {
 public:
  TdxSpreadSheetXLSXReaderThemeParser(TdxSpreadSheetXLSXReader* AOwner, String AFileName)
      : TdxSpreadSheetXLSXReaderCustomParser(AOwner), FFileName(std::move(AFileName)) {}

  void Execute() override {
    std::unique_ptr<TdxSpreadSheetXMLDocument> document = FReader->ReadXML(FFileName);
    const std::vector<TColor> colors = dxXLSXReadThemeColors(*document, [this] {
      DoError(platform::GetResourceString(sdxErrorColorValueIsNotSpecified), MT::ssmtWarning);
    });
    FReader->FThemedColors.insert(FReader->FThemedColors.end(), colors.begin(), colors.end());
    // The document is kept after the colours are copied out, as the workbook's theme. If a theme
    // is already held, that one stays.
    if (FReader->FTheme == nullptr) FReader->FTheme = std::move(document);
  }

 private:
  String FFileName;
};

// Fills the reader's lists of fonts, fills, borders, number formats, cell styles and rule styles
// from the styles part. Its collections are processed in file order, and a cell style picks its
// font, fill and border by index from lists filled before it, so the method depends on the order
// the format prescribes: formats, fonts, fills and borders ahead of cellXfs.
class TdxSpreadSheetXLSXReaderStyleParser : public TdxSpreadSheetXLSXReaderCustomParser {
 public:
  TdxSpreadSheetXLSXReaderStyleParser(TdxSpreadSheetXLSXReader* AOwner, String AFileName)
      : TdxSpreadSheetXLSXReaderCustomParser(AOwner), FFileName(std::move(AFileName)) {}

  void Execute() override {
    std::unique_ptr<TdxSpreadSheetXMLDocument> document = FReader->ReadXML(FFileName);
    const Node* root = document->Root();
    if (root == nullptr) return;
    // The custom palette stands near the end of the part, but fonts, fills and borders already
    // need it, so it is fetched before the walk.
    if (const Node* colors = root->FindChild("colors"))
      if (const Node* indexed = colors->FindChild("indexedColors"))
        for (int32_t i = 0; i < indexed->Count(); ++i)
          FReader->FIndexedColors.push_back(DecodeColor(indexed->Items(i)->Attr("rgb")));
    // The named styles' formats are not turned into styles of their own. They are remembered for
    // ReadCellXf, which takes from them what a cell format leaves out.
    FCellStyleXfs = root->FindChild("cellStyleXfs");
    TdxSpreadSheetCustomFilerProgressHelper& progress = FReader->ProgressHelper();
    progress.BeginStage(root->Count());
    for (int32_t i = 0; i < root->Count(); ++i) {
      const Node& collection = *root->Items(i);
      const std::string_view name = collection.LocalName();
      for (int32_t k = 0; k < collection.Count(); ++k) {
        const Node& item = *collection.Items(k);
        if (dxSameTextUtf8(name, "numFmts"))
          ReadNumberFormat(item);
        else if (dxSameTextUtf8(name, "fonts"))
          ReadFontItem(item);
        else if (dxSameTextUtf8(name, "fills"))
          ReadFill(item);
        else if (dxSameTextUtf8(name, "borders"))
          ReadBorder(item);
        else if (dxSameTextUtf8(name, "cellXfs"))
          ReadCellXf(item);
        else if (dxSameTextUtf8(name, "dxfs"))
          ReadDifferentialFormat(item);
      }
      progress.NextTask();
    }
    progress.EndStage();
  }

 private:
  void ReadNumberFormat(const Node& ANode) {
    // An entry without an id gets -1 here, which no valid cell format asks for.
    const int64_t id = ANode.AttrAsInteger("numFmtId", -1);
    TdxSpreadSheetFormatHandle* format = FReader->AddNumberFormat(
        ANode.AttrAsString("formatCode"), static_cast<int32_t>(std::clamp<int64_t>(id, -1, INT32_MAX)));
    FReader->FFormats.emplace_back(format);
    FFormatIds.push_back(id);
  }

  void ReadFontItem(const Node& ANode) {
    TFontReference font = ReadFont(ANode);
    // The default font is set as soon as it is known, ahead of the cell formats: the column width
    // helper takes it when first used, and an indent in a cell format may be that first use.
    if (FReader->FFonts.empty()) {
      // The first font of the part is the workbook's default font.
      TdxSpreadSheetDefaultCellStyle& style = SpreadSheet()->DefaultCellStyle();
      style.Font().ChangeFont(font->Name, font->Charset, font->Style, font->Pitch, font->Size, font->Color);
    }
    FReader->FFonts.push_back(std::move(font));
  }

  void ReadFill(const Node& ANode) {
    // A brush is added even when the entry has no pattern, a gradient for example. Leaving it out
    // would shift the fillId of every later entry.
    TdxSpreadSheetBrushHandle* brush = FReader->CreateBrush();
    if (const Node* pattern = ANode.FindChild("patternFill")) ReadPatternFill(*pattern, *brush);
    brush->CalculateHash();
    FReader->FFills.emplace_back(FReader->AddBrush(brush));
  }

  void ReadPatternFill(const Node& ANode, TdxSpreadSheetBrushHandle& ABrush) {
    const std::string type = ANode.Attr("patternType", "none");
    // The brush stays as it was created, whatever colours the element lists.
    if (type == "none") return;
    ABrush.Style = TdxSpreadSheetXLSXHelper::StringToFillStyle(type);
    if (const Node* background = ANode.FindChild("bgColor")) ABrush.BackgroundColor = ReadColor(background);
    if (const Node* foreground = ANode.FindChild("fgColor")) {
      ABrush.ForegroundColor = ReadColor(foreground);
      // The file paints a solid fill with its foreground colour, the model with the background
      // one. A fill with yellow as fgColor and the system colour as bgColor must therefore end
      // with yellow as its background.
      if (ABrush.Style == TdxSpreadSheetCellFillStyle::sscfsSolid && ABrush.ForegroundColor != clNone)
        ABrush.BackgroundColor = ABrush.ForegroundColor;
    }
  }

  void ReadBorder(const Node& ANode) {
    TdxSpreadSheetBordersHandle* borders = FReader->CreateBorders();
    // A side without an element keeps what the new handle started with.
    for (size_t side = 0; side < 4; ++side)
      if (const Node* child = ANode.FindChild(dxXLSX::XLSXBorderSideNames[side])) {
        borders->BorderStyle[side] = TdxSpreadSheetXLSXHelper::StringToBorderStyle(child->Attr("style"));
        if (const Node* color = child->FindChild("color")) borders->BorderColor[side] = ReadColor(color);
      }
    borders->CalculateHash();
    FReader->FBorders.emplace_back(FReader->AddBorders(borders));
  }

  // Picks an entry of one of the reader's lists for a cell format. An apply attribute of 0 refuses
  // the entry, an absent one accepts it. An index outside the list gives null without a message,
  // and the style is then created without that part.
  template <typename T>
  static T* Resource(const Node& AXf, const char* AId, const char* AApply,
                     const TdxSpreadSheetXLSXReader::THandles<T>& AList) {
    if (AXf.AttrAsInteger(AApply, 1) == 0) return nullptr;
    const int64_t index = AXf.AttrAsInteger(AId, -1);
    return index >= 0 && index < static_cast<int64_t>(AList.size()) ? AList[static_cast<size_t>(index)].Get()
                                                                    : nullptr;
  }

  // Builds one cell style from a cell format and, for alignment and protection, the named style
  // behind it. A style is appended in every case, since its position in FStyles is the number that
  // cells, rows and columns use.
  void ReadCellXf(const Node& AXf) {
    const Node* parent = nullptr;
    if (FCellStyleXfs != nullptr) {
      const int64_t xfId = AXf.AttrAsInteger("xfId", -1);
      if (xfId >= 0 && xfId < FCellStyleXfs->Count())
        parent = FCellStyleXfs->Items(static_cast<int32_t>(xfId));
    }
    // Alignment counts unless "applyAlignment" says no, because many files leave the attribute
    // out.
    auto alignmentOf = [](const Node* AOwner) -> const Node* {
      if (AOwner == nullptr ||
          (AOwner->HasAttr("applyAlignment") && !AOwner->AttrAsBoolean("applyAlignment", true)))
        return nullptr;
      return AOwner->FindChild("alignment");
    };
    // Protection is the opposite: it counts only when "applyProtection" says yes.
    auto protectionOf = [](const Node* AOwner) -> const Node* {
      if (AOwner == nullptr || !AOwner->AttrAsBoolean("applyProtection", false)) return nullptr;
      return AOwner->FindChild("protection");
    };
    const Node* alignment = alignmentOf(&AXf);
    const Node* parentAlignment = alignmentOf(parent);
    const Node* protection = protectionOf(&AXf);
    const Node* parentProtection = protectionOf(parent);
    // Works attribute by attribute: a cell format that sets only "horizontal" still inherits
    // "wrapText" from its named style.
    auto find = [](const Node* AFirst, const Node* ASecond, const char* AName) -> const Node* {
      if (AFirst != nullptr && AFirst->HasAttr(AName)) return AFirst;
      if (ASecond != nullptr && ASecond->HasAttr(AName)) return ASecond;
      return nullptr;
    };

    TdxSpreadSheetFormatHandle* format = nullptr;
    if (AXf.AttrAsInteger("applyNumberFormat", 1) != 0 && AXf.HasAttr("numFmtId")) {
      const int64_t id = AXf.AttrAsInteger("numFmtId", 0);
      // The file's own formats are searched first, so one that redefines a built-in id wins. The
      // first entry with the id is taken.
      for (size_t i = 0; i < FFormatIds.size() && format == nullptr; ++i)
        if (FFormatIds[i] == id) format = FReader->FFormats[i].Get();
      // Ids below 164 are the built-in ones, which files use without listing them. A higher id
      // with no entry leaves the style without a number format.
      if (format == nullptr && id >= 0 && id < 164)
        format = SpreadSheet()->CellStyles().Formats().PredefinedFormats().GetFormatHandleByID(
            static_cast<int32_t>(id));
    }
    TdxSpreadSheetCellStyleHandle* style =
        FReader->CreateCellStyle(Resource(AXf, "fontId", "applyFont", FReader->FFonts), format,
                                 Resource(AXf, "borderId", "applyBorder", FReader->FBorders),
                                 Resource(AXf, "fillId", "applyFill", FReader->FFills));
    if (const Node* n = find(alignment, parentAlignment, "horizontal"))
      style->SetAlignHorz(TdxSpreadSheetXLSXHelper::StringToAlignHorz(n->Attr("horizontal")));
    if (const Node* n = find(alignment, parentAlignment, "vertical"))
      style->SetAlignVert(TdxSpreadSheetXLSXHelper::StringToAlignVert(n->Attr("vertical")));
    if (const Node* n = find(alignment, parentAlignment, "indent")) {
      // The file counts an indent in steps, the model in pixels, so the value is converted with
      // the width of the workbook's default font.
      const int64_t indent = std::clamp<int64_t>(n->AttrAsInteger("indent", 0), 0, 250);
      if (indent != 0)
        style->SetAlignHorzIndent(
            FReader->ColumnWidthHelper().SpacesNumberToPixels(static_cast<int32_t>(indent)));
    }
    if (const Node* n = find(alignment, parentAlignment, "textRotation"))
      style->SetRotation(
          static_cast<int32_t>(std::clamp<int64_t>(n->AttrAsInteger("textRotation", 0), 0, 255)));
    TdxSpreadSheetCellStates states;
    if (const Node* n = find(alignment, parentAlignment, "shrinkToFit");
        n && n->AttrAsBoolean("shrinkToFit", false))
      states.Include(TdxSpreadSheetCellState::csShrinkToFit);
    if (const Node* n = find(alignment, parentAlignment, "wrapText");
        n && n->AttrAsBoolean("wrapText", false))
      states.Include(TdxSpreadSheetCellState::csWordWrap);
    const Node* locked = find(protection, parentProtection, "locked");
    // Locked is the normal state of a cell: it takes an explicit "locked" of false, with
    // protection applied, to unlock it. Locking has an effect only once the sheet is protected.
    if (locked == nullptr || locked->AttrAsBoolean("locked", true))
      states.Include(TdxSpreadSheetCellState::csLocked);
    if (const Node* n = find(protection, parentProtection, "hidden"); n && n->AttrAsBoolean("hidden", false))
      states.Include(TdxSpreadSheetCellState::csHidden);
    if (AXf.AttrAsBoolean("quotePrefix", false)) states.Include(TdxSpreadSheetCellState::csQuotePrefix);
    style->SetStates(states);
    // Computed after the last change to the style, since AddCellStyle interns it by content.
    style->CalculateHash();
    FReader->FStyles.emplace_back(FReader->AddCellStyle(style));
  }

  // A rule's style: only what the element names differs from the default style.
  void ReadDifferentialFormat(const Node& ADxf) {
    // These handles keep the parts of the style alive until the style has been created from them.
    TFontReference font;
    platform::CountedHandle<TdxSpreadSheetBrushHandle> brush;
    platform::CountedHandle<TdxSpreadSheetBordersHandle> borders;
    TdxSpreadSheetFormatHandle* format = nullptr;
    if (const Node* fontNode = ADxf.FindChild("font")) font = ReadFont(*fontNode);
    if (const Node* fill = ADxf.FindChild("fill"))
      if (const Node* pattern = fill->FindChild("patternFill")) {
        TdxSpreadSheetBrushHandle* created = FReader->CreateBrush();
        // A differential fill without a pattern type is solid, its colour the background one.
        created->Style = TdxSpreadSheetXLSXHelper::StringToFillStyle(pattern->Attr("patternType", "solid"));
        // In a differential format even "none" is taken as solid, whereas ReadPatternFill leaves
        // the brush alone for it.
        if (pattern->Attr("patternType") == "none") created->Style = TdxSpreadSheetCellFillStyle::sscfsSolid;
        if (const Node* background = pattern->FindChild("bgColor"))
          created->BackgroundColor = ReadColor(background);
        if (const Node* foreground = pattern->FindChild("fgColor")) {
          created->ForegroundColor = ReadColor(foreground);
          // The rule for cell fills is turned round here: a background colour in the file already
          // is the fill colour, and the foreground one steps in only when there is none.
          if (created->Style == TdxSpreadSheetCellFillStyle::sscfsSolid &&
              pattern->FindChild("bgColor") == nullptr)
            created->BackgroundColor = created->ForegroundColor;
        }
        created->CalculateHash();
        brush.Reset(FReader->AddBrush(created));
      }
    if (const Node* border = ADxf.FindChild("border")) {
      TdxSpreadSheetBordersHandle* created = FReader->CreateBorders();
      for (size_t side = 0; side < 4; ++side)
        if (const Node* child = border->FindChild(dxXLSX::XLSXBorderSideNames[side])) {
          created->BorderStyle[side] = TdxSpreadSheetXLSXHelper::StringToBorderStyle(child->Attr("style"));
          if (const Node* color = child->FindChild("color")) created->BorderColor[side] = ReadColor(color);
        }
      created->CalculateHash();
      borders.Reset(FReader->AddBorders(created));
    }
    if (const Node* numFmt = ADxf.FindChild("numFmt")) {
      const int64_t id = numFmt->AttrAsInteger("numFmtId", -1);
      // A format text wins over the id. Without one the id can only mean a built-in format; the
      // list of custom formats is not consulted.
      if (numFmt->HasAttr("formatCode"))
        format = FReader->AddNumberFormat(numFmt->AttrAsString("formatCode"),
                                          static_cast<int32_t>(std::clamp<int64_t>(id, -1, INT32_MAX)));
      else if (id >= 0 && id < 164)
        format = SpreadSheet()->CellStyles().Formats().PredefinedFormats().GetFormatHandleByID(
            static_cast<int32_t>(id));
    }
    TdxSpreadSheetCellStyleHandle* style =
        FReader->CreateCellStyle(font.Get(), format, borders.Get(), brush.Get());
    style->CalculateHash();
    // The position here is the "dxfId" by which conditional formatting rules name the style.
    FReader->FConditionalFormattingStyles.emplace_back(FReader->AddCellStyle(style));
  }

  String FFileName;
  const Node* FCellStyleXfs = nullptr;  // not owned: inside the parsed part
  // Runs parallel to FReader->FFormats: the id at a position belongs to the format at the same
  // position.
  std::vector<int64_t> FFormatIds;
};

// The shared strings, one "si" element at a time: the part can hold millions.
class TdxSpreadSheetXLSXReaderSharedStringParser : public TdxSpreadSheetXLSXReaderCustomParser {
 public:
  TdxSpreadSheetXLSXReaderSharedStringParser(TdxSpreadSheetXLSXReader* AOwner, String AFileName)
      : TdxSpreadSheetXLSXReaderCustomParser(AOwner), FFileName(std::move(AFileName)) {}

  void Execute() override {
    std::unique_ptr<platform::Stream> stream = FReader->ReadXMLFile(FFileName);
    if (stream->Size() == 0) return;
    XmlReader reader(*stream);
    // The package format has no use for a document type, and the entities one may define could
    // blow a small part up to an enormous text.
    reader.ProhibitDocumentType = true;
    // A limit on the nodes that one element may expand into; ReadElement draws it down.
    int64_t budget = TdxSpreadSheetXMLDocument::MaxNodeCount;
    while (reader.Read()) {
      if (reader.NodeType() != XmlNodeType::Element) continue;
      // Depth 1 is a direct child of the root, that is, one string. Only its small tree is in
      // memory at a time.
      if (reader.Depth() == 1) {
        std::unique_ptr<Node> item = Node::ReadElement(reader, budget);
        budget = TdxSpreadSheetXMLDocument::MaxNodeCount;  // the budget is per string
        // One entry is added per element, empty ones included, because a cell names a string by
        // its position. A repeated text is listed again for the same reason.
        FReader->FSharedStrings.push_back(ParseString(*item));
      } else if (reader.Depth() > 1) {
        reader.SkipElement();
      }
    }
  }

 private:
  String FFileName;
};

// --- conditional formatting ----------------------------------------------------------------

// The rules of one worksheet from its "conditionalFormatting" elements and the extension list's
// "x14:conditionalFormatting" elements. A rule the file describes badly (an unknown style, a
// threshold that is no number, a formula that does not parse) is dropped with a warning: one
// damaged rule must not cost the workbook.
class TdxSpreadSheetXLSXReaderConditionalFormattingParser : public TdxSpreadSheetXLSXReaderCustomParser {
 public:
  using TRule = TdxSpreadSheetCustomConditionalFormattingRule;
  using TStop = TdxSpreadSheetConditionalFormattingRuleCustomScaleStop;

  TdxSpreadSheetXLSXReaderConditionalFormattingParser(TdxSpreadSheetXLSXReader* AOwner,
                                                      TdxSpreadSheetTableView* AView,
                                                      const std::vector<std::unique_ptr<Node>>& ANodes)
      : TdxSpreadSheetXLSXReaderCustomParser(AOwner), FView(AView), FNodes(ANodes) {}

  void Execute() override {
    // The formulas of the rules are written in the file's syntax, whatever the user's own settings
    // are.
    FReader->UseFileFormulaSyntax();
    TdxSpreadSheetConditionalFormatting& formatting = FView->ConditionalFormatting();
    formatting.BeginUpdate();
    try {
      for (const auto& node : FNodes) {
        // The elements are processed in file order, with the extension list last in a regular
        // sheet. CreateDataBar counts on that: the base rules must be known before their extension
        // halves are met.
        if (node->LocalName() == "conditionalFormatting") {
          ProcessConditionalFormatting(*node, false);
        } else if (node->LocalName() == "extLst") {
          for (int32_t i = 0; i < node->Count(); ++i) ProcessExtListItem(*node->Items(i));
        }
      }
      // The map runs through the priorities from low to high, so the rules come out with the most
      // important first. Rules without a valid priority are not in this list.
      std::vector<TRule*> ordered;
      ordered.reserve(FRulePriorities.size());
      for (const auto& [priority, rule] : FRulePriorities) ordered.push_back(rule);
      formatting.ReorderRules(ordered);
    } catch (...) {
      formatting.EndUpdate();
      throw;
    }
    formatting.EndUpdate();
  }

 private:
  void ProcessExtListItem(const Node& AExt) {
    if (AExt.LocalName() != "ext") return;
    // Matched by namespace: a file may bind the extension to any prefix.
    const Node* list = AExt.FindChildNs("conditionalFormattings", dxXLSX::sdxXLSXX14Namespace);
    if (list == nullptr) return;
    for (int32_t i = 0; i < list->Count(); ++i)
      if (list->Items(i)->Is("conditionalFormatting", dxXLSX::sdxXLSXX14Namespace))
        ProcessConditionalFormatting(*list->Items(i), true);
  }

  void ProcessConditionalFormatting(const Node& ANode, bool AExtension) {
    std::string areasText;
    // The extension keeps its areas in a child element behind the rules, the base form in an
    // attribute. Either way they are needed before the first rule is made, so they are fetched
    // ahead of the loop.
    if (AExtension) {
      if (const Node* sqref = ANode.FindChildNs("sqref", dxXLSX::sdxXLSXXmNamespace))
        areasText = sqref->Text();
    } else {
      areasText = ANode.Attr("sqref");
    }
    const std::vector<TRect> areas = ParseAreas(areasText);
    for (int32_t i = 0; i < ANode.Count(); ++i) {
      const Node& rule = *ANode.Items(i);
      // The extension's rules are its own elements, whatever prefix the file gave them.
      if (AExtension ? !rule.Is("cfRule", dxXLSX::sdxXLSXX14Namespace) : rule.LocalName() != "cfRule")
        continue;
      ProcessRule(rule, areas, AExtension);
    }
  }

  // Splits a list separated by blanks: "A1:B2 $D$4" gives the areas 0,0 to 1,1 and 3,3 to 3,3.
  // Items that do not parse are left out without a message, and double blanks do no harm.
  static std::vector<TRect> ParseAreas(const std::string& AText) {
    std::vector<TRect> result;
    size_t start = 0;
    while (start < AText.size()) {
      size_t end = AText.find(' ', start);
      if (end == std::string::npos) end = AText.size();
      std::string item = AText.substr(start, end - start);
      item.erase(std::remove(item.begin(), item.end(), '$'), item.end());
      TRect area;
      if (!item.empty() && ParseArea(item, area)) result.push_back(area);
      start = end + 1;
    }
    return result;
  }

  void ProcessRule(const Node& ANode, const std::vector<TRect>& AAreas, bool AExtension) {
    const std::string type = ANode.Attr("type");
    TRule* rule = nullptr;
    bool created = true;
    try {
      if (type == "dataBar") {
        rule = CreateDataBar(ANode, AAreas, created);
      } else if (type == "iconSet") {
        // The rule is assigned before it is read, so that a failure in ReadIconSet finds it below
        // and takes it out of the sheet again.
        rule = FView->ConditionalFormatting().Add<TdxSpreadSheetConditionalFormattingRuleIconSet>(AAreas);
        ReadIconSet(ANode, *static_cast<TdxSpreadSheetConditionalFormattingRuleIconSet*>(rule));
      } else if (AExtension) {
        return;  // the extension list carries data bars and icon sets only
      } else if (type == "colorScale") {
        rule = CreateColorScale(ANode, AAreas);
      } else {
        rule = CreateStyleBasedRule(ANode, type, AAreas);
      }
    } catch (const platform::Exception& E) {
      if (rule != nullptr && created) FView->ConditionalFormatting().Remove(rule);
      DoError(E.Message(), MT::ssmtWarning);
      return;
    }
    // Rule types the model has no class for end here without a warning.
    if (rule == nullptr) return;
    const int64_t priority = ANode.AttrAsInteger("priority", 0);
    // Priorities count from 1. A rule without one keeps the place that adding it gave it.
    if (priority >= 1) FRulePriorities[priority] = rule;
    // The base form names the extension's twin of a rule in its own extension list.
    if (const Node* extList = ANode.FindChild("extLst"))
      for (int32_t i = 0; i < extList->Count(); ++i)
        if (const Node* id = extList->Items(i)->FindChildNs("id", dxXLSX::sdxXLSXX14Namespace))
          FRuleMap[id->Text()] = rule;
  }

  // --- style-based rules ---

  TRule* CreateStyleBasedRule(const Node& ANode, const std::string& AType, const std::vector<TRect>& AAreas) {
    // The class is chosen by the rule's type. Text rules such as "beginsWith" become expression
    // rules, since the file also carries an equivalent formula for them, which ReadStyleBasedRule
    // takes from the first child.
    TdxSpreadSheetConditionalFormattingRuleClass ruleClass = nullptr;
    if (AType == "aboveAverage")
      ruleClass = &dxSpreadSheetConditionalFormattingRuleFactory<
          TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage>;
    else if (AType == "cellIs")
      ruleClass =
          &dxSpreadSheetConditionalFormattingRuleFactory<TdxSpreadSheetConditionalFormattingRuleCellIs>;
    else if (AType == "expression" || AType == "beginsWith" || AType == "containsText" ||
             AType == "endsWith" || AType == "notContainsBlanks" || AType == "notContainsErrors")
      ruleClass =
          &dxSpreadSheetConditionalFormattingRuleFactory<TdxSpreadSheetConditionalFormattingRuleExpression>;
    else if (AType == "top10")
      ruleClass = &dxSpreadSheetConditionalFormattingRuleFactory<
          TdxSpreadSheetConditionalFormattingRuleTopBottomValues>;
    else if (AType == "duplicateValues")
      ruleClass = &dxSpreadSheetConditionalFormattingRuleFactory<
          TdxSpreadSheetConditionalFormattingRuleDuplicateValues>;
    else if (AType == "uniqueValues")
      ruleClass =
          &dxSpreadSheetConditionalFormattingRuleFactory<TdxSpreadSheetConditionalFormattingRuleUniqueValues>;
    if (ruleClass == nullptr) return nullptr;

    // The style is checked before the rule exists, so a bad index leaves nothing behind.
    TdxSpreadSheetCellStyleHandle* style = nullptr;
    // A rule without "dxfId" is still created, just without a style from the file.
    if (ANode.HasAttr("dxfId")) {
      const int64_t index = ANode.AttrAsInteger("dxfId", -1);
      if (index < 0 || index >= static_cast<int64_t>(FReader->FConditionalFormattingStyles.size()))
        throw platform::Exception(
            platform::Format(platform::GetResourceString(sdxErrorInvalidStyleIndex), {index}));
      style = FReader->FConditionalFormattingStyles[static_cast<size_t>(index)].Get();
    }
    auto* rule = static_cast<TdxSpreadSheetConditionalFormattingRuleStyleBased*>(
        FView->ConditionalFormatting().Add(AAreas, ruleClass));
    try {
      rule->BeginUpdate();
      // EndUpdate runs on both ways out, so the rule never stays locked, even when a formula is
      // refused.
      platform::TryFinally([&] { ReadStyleBasedRule(ANode, *rule, style); }, [&] { rule->EndUpdate(); });
    } catch (...) {
      // A half-read rule is removed before the error goes on to ProcessRule, which turns it into a
      // warning.
      FView->ConditionalFormatting().Remove(rule);
      throw;
    }
    return rule;
  }

  void ReadStyleBasedRule(const Node& ANode, TdxSpreadSheetConditionalFormattingRuleStyleBased& ARule,
                          TdxSpreadSheetCellStyleHandle* AStyle) {
    ARule.SetStopIfTrue(ANode.AttrAsBoolean("stopIfTrue", false));
    if (AStyle != nullptr) ARule.Style().SetHandle(AStyle);
    // The branches follow the class the rule was created with. Duplicate and unique value rules
    // have nothing beyond their style, so they match none.
    if (auto* average = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage*>(&ARule)) {
      using Op = TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverageComparisonOperator;
      const bool above = ANode.AttrAsBoolean("aboveAverage", true);
      const bool equal = ANode.AttrAsBoolean("equalAverage", false);
      // With "stdDev" the rule compares with the average shifted by that many standard deviations,
      // one to three: a value of 5 is read as 3. "equalAverage" plays no part then.
      if (ANode.HasAttr("stdDev")) {
        average->SetComparisonOperator(above ? Op::abacoAboveAverageOnStandardDeviation
                                             : Op::abacoBelowAverageOnStandardDeviation);
        average->SetStandardDeviationLevel(
            static_cast<int32_t>(std::clamp<int64_t>(ANode.AttrAsInteger("stdDev", 1), 1, 3)));
      } else {
        average->SetComparisonOperator(above
                                           ? (equal ? Op::abacoAboveOrEqualAverage : Op::abacoAboveAverage)
                                           : (equal ? Op::abacoBelowOrEqualAverage : Op::abacoBelowAverage));
      }
    } else if (auto* cellIs = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleCellIs*>(&ARule)) {
      cellIs->SetComparisonOperator(StringToCellIsOperator(ANode.Attr("operator")));
      if (ANode.Count() > 0) cellIs->SetExpression(ANode.Items(0)->TextAsString());
      // The second child is checked by name because an extension list may stand there instead of a
      // second formula.
      if (ANode.Count() > 1 && ANode.Items(1)->LocalName() == "formula")
        cellIs->SetExpression2(ANode.Items(1)->TextAsString());
    } else if (auto* expression = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleExpression*>(&ARule)) {
      if (ANode.Count() > 0) expression->SetExpression(ANode.Items(0)->TextAsString());
    } else if (auto* topBottom =
                   dynamic_cast<TdxSpreadSheetConditionalFormattingRuleTopBottomValues*>(&ARule)) {
      using TB = TdxSpreadSheetConditionalFormattingRuleTopBottomValues;
      topBottom->SetDirection(ANode.AttrAsBoolean("bottom", false) ? TB::TDirection::tbvdBottom
                                                                   : TB::TDirection::tbvdTop);
      topBottom->SetValueType(ANode.AttrAsBoolean("percent", false) ? TB::TValueType::tbvvtPercent
                                                                    : TB::TValueType::tbvvtRank);
      // The format's default is the ten highest or lowest; a rank too large for 32 bits is held at
      // the limit.
      topBottom->SetValue(platform::SaturateToInt32(ANode.AttrAsInteger("rank", 10)));
    }
  }

  static TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator StringToCellIsOperator(
      std::string_view AText) {
    for (size_t i = 0; i < dxXLSX::XLSXCellIsRuleOperatorNames.size(); ++i)
      if (dxSameTextUtf8(AText, dxXLSX::XLSXCellIsRuleOperatorNames[i]))
        return static_cast<TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator>(i);
    // An operator that is missing or unknown means "equal".
    return TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator::cicoEqual;
  }

  // --- scales ---

  // A threshold: its kind and its value (the "xm:f" child of the extension form, else "val").
  void ReadStop(TStop& AStop, const Node& ACfvo) {
    using VT = TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType;
    // Stays in force for the types the table does not list, "min" and "max" among them: such a
    // stop takes its threshold from the cells, and no value is set for it.
    VT type = VT::cssvtLimitValue;
    const std::string typeText = ACfvo.Attr("type");
    for (size_t i = 1; i < dxXLSX::XLSXColorScaleStopValueTypeNames.size(); ++i)
      if (typeText == dxXLSX::XLSXColorScaleStopValueTypeNames[i]) type = static_cast<VT>(i);
    std::string value;
    if (const Node* f = ACfvo.FindChildNs("f", dxXLSX::sdxXLSXXmNamespace))
      value = f->Text();
    else
      value = ACfvo.Attr("val");
    AStop.SetValueType(type);
    switch (type) {
      case VT::cssvtValue: {
        double number = 0;
        // Without a number the threshold has no meaning, so the error goes up and costs the whole
        // rule.
        if (!ParseXlsxDouble(value, number))
          throw platform::Exception(
              platform::Format(platform::GetResourceString(sdxErrorInvalidAttributeValue),
                               {platform::FromUtf8(value), String(u"val")}));
        AStop.SetValue(number);
        break;
      }
      case VT::cssvtPercent:
      case VT::cssvtPercentile: {
        int64_t number = 0;
        if (!ParseInteger(value, number)) number = 0;
        AStop.SetValue(int64_t{platform::SaturateToInt32(number)});
        break;
      }
      case VT::cssvtFormula:
        AStop.SetValue(platform::FromUtf8(value));
        break;
      default:
        break;
    }
  }

  // The thresholds come first and the colours after them, paired by position: the second "cfvo"
  // goes with the second "color". Only scales of two or three stops exist in the model; other
  // counts give no rule.
  TRule* CreateColorScale(const Node& ANode, const std::vector<TRect>& AAreas) {
    const Node* scale = ANode.FindChild("colorScale");
    if (scale == nullptr) return nullptr;
    std::vector<const Node*> stops, colors;
    int32_t i = 0;
    for (; i < scale->Count() && scale->Items(i)->LocalName() == "cfvo"; ++i)
      stops.push_back(scale->Items(i));
    for (; i < scale->Count(); ++i)
      if (scale->Items(i)->LocalName() == "color") colors.push_back(scale->Items(i));
    TdxSpreadSheetConditionalFormattingRuleCustomColorScale* rule = nullptr;
    if (stops.size() == 2)
      rule = FView->ConditionalFormatting().Add<TdxSpreadSheetConditionalFormattingRuleTwoColorScale>(AAreas);
    else if (stops.size() == 3)
      rule =
          FView->ConditionalFormatting().Add<TdxSpreadSheetConditionalFormattingRuleThreeColorScale>(AAreas);
    else
      return nullptr;
    try {
      rule->BeginUpdate();
      platform::TryFinally(
          [&] {
            for (size_t k = 0; k < stops.size(); ++k) {
              ReadStop(*rule->GetStop(static_cast<int32_t>(k)), *stops[k]);
              // When the file has fewer colours than stops, the remaining stops keep the colours
              // the new rule started with.
              if (k < colors.size()) rule->ColorStop(static_cast<int32_t>(k))->SetColor(ReadColor(colors[k]));
            }
          },
          [&] { rule->EndUpdate(); });
    } catch (...) {
      FView->ConditionalFormatting().Remove(rule);
      throw;
    }
    return rule;
  }

  void ReadIconSet(const Node& ANode, TdxSpreadSheetConditionalFormattingRuleIconSet& ARule) {
    if (ANode.Count() == 0) return;
    // The rule element's first child carries the settings in both the base and the extension form.
    const Node& set = *ANode.Items(0);
    ARule.BeginUpdate();
    platform::TryFinally(
        [&] {
          using TOrder = TdxSpreadSheetConditionalFormattingRuleIconSetOrder;
          using TOp = TdxSpreadSheetConditionalFormattingRuleIconSetStopComparisonOperator;
          ARule.SetOrder(set.AttrAsBoolean("reverse", false) ? TOrder::isioReversed : TOrder::isioNormal);
          // A set without a name means three traffic lights, the format's default.
          ARule.SetPresetName(platform::FromUtf8(set.Attr("iconSet", "3TrafficLights1")));
          ARule.SetShowValue(set.AttrAsBoolean("showValue", true));
          // Runs to the smaller of the two counts, so that neither surplus thresholds nor missing
          // ones reach past an end.
          for (int32_t i = 0; i < ARule.StopCount() && i < set.Count(); ++i) {
            const Node& cfvo = *set.Items(i);
            if (cfvo.LocalName() != "cfvo") continue;
            ReadStop(*ARule.Stops(i), cfvo);
            // A threshold belongs to its own icon unless "gte" is false: with a stop at 50 the
            // value 50 gets that icon, and with gte="0" it falls to the one below.
            ARule.Stops(i)->SetComparisonOperator(
                cfvo.AttrAsBoolean("gte", true) ? TOp::isscoGreaterThanOrEqual : TOp::isscoGreaterThan);
          }
          if (set.AttrAsBoolean("custom", false)) ReadCustomIcons(set, ARule);
        },
        [&] { ARule.EndUpdate(); });
  }

  // Lets each stop show an icon from a set of its own. The "cfIcon" elements follow the thresholds
  // and are matched to the stops by position. An entry that names an unknown set or an id outside
  // it is passed over, and that stop keeps the icon of the rule's preset.
  static void ReadCustomIcons(const Node& ASet, TdxSpreadSheetConditionalFormattingRuleIconSet& ARule) {
    TdxSpreadSheetConditionalFormattingIconSetPresets& presets =
        GetSharedConditionalFormattingIconSet().Presets();
    int32_t at = 0;
    while (at < ASet.Count() && ASet.Items(at)->LocalName() != "cfIcon") ++at;
    for (int32_t stop = 0; stop < ARule.StopCount() && at < ASet.Count(); ++stop, ++at) {
      const Node& icon = *ASet.Items(at);
      if (icon.LocalName() != "cfIcon") break;
      const String name = icon.AttrAsString("iconSet");
      // "NoIcons" lends no picture: the stop shows none, whatever its icon id says.
      if (name == TdxSpreadSheetConditionalFormattingIconSet::NoIconsPresetName) {
        ARule.Stops(stop)->SetIconIndex(-1);
        continue;
      }
      TdxSpreadSheetConditionalFormattingIconSetPreset* preset = nullptr;
      if (!presets.FindByName(name, preset)) continue;
      const int64_t id = icon.AttrAsInteger("iconId", 0);
      if (id < 0 || id >= preset->IconIndexCount()) continue;
      // The id counts within the named set; the preset translates it to the icon's index that the
      // stop stores.
      ARule.Stops(stop)->SetIconIndex(preset->GetIconIndex(static_cast<int32_t>(id)));
    }
  }

  // Serves both halves of a data bar. The base rule makes the rule object, and its id is
  // remembered in FRuleMap; the extension half, which brings the negative colours, the axis and
  // the direction, finds that object by the id and refines it instead of adding a second bar.
  // ACreated tells the caller which of the two happened.
  TRule* CreateDataBar(const Node& ANode, const std::vector<TRect>& AAreas, bool& ACreated) {
    TdxSpreadSheetConditionalFormattingRuleDataBar* rule = nullptr;
    ACreated = false;
    if (auto it = FRuleMap.find(ANode.Attr("id")); ANode.HasAttr("id") && it != FRuleMap.end())
      rule = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleDataBar*>(it->second);
    // No base rule was found, or it is no data bar, so the description stands for a rule of its
    // own.
    if (rule == nullptr) {
      rule = FView->ConditionalFormatting().Add<TdxSpreadSheetConditionalFormattingRuleDataBar>(AAreas);
      ACreated = true;
    }
    if (ANode.Count() == 0) return rule;
    const Node& bar = *ANode.Items(0);
    rule->BeginUpdate();
    platform::TryFinally(
        [&] {
          TdxSpreadSheetConditionalFormattingRuleDataBarStyle& style = rule->Style();
          for (int32_t i = 0; i < bar.Count(); ++i) {
            const Node& child = *bar.Items(i);
            const std::string_view name = child.LocalName();
            // The first child is the lower limit and a later "cfvo" the upper one.
            if (name == "cfvo")
              ReadStop(i == 0 ? *rule->MinValue() : *rule->MaxValue(), child);
            else if (name == "borderColor")
              style.SetPositiveBarBorderColor(ReadColor(&child));
            else if (name == "negativeBorderColor")
              style.SetNegativeBarBorderColor(ReadColor(&child));
            else if (name == "negativeFillColor")
              style.SetNegativeBarColor(ReadColor(&child));
            else if (name == "axisColor")
              style.SetAxisColor(ReadColor(&child));
            else if (name == "color" || name == "fillColor")
              style.SetPositiveBarColor(ReadColor(&child));
          }
          using TS = TdxSpreadSheetConditionalFormattingRuleDataBarStyle;
          // Falls back to the rule's present value, so that an extension half without the
          // attribute does not undo what the base half set.
          rule->SetShowValue(bar.AttrAsBoolean("showValue", rule->ShowValue()));
          // For the negative colours clDefault stands for "same as the positive bar". The fill
          // needs an explicit attribute for that, the border does so unless told otherwise, as in
          // the two defaults here.
          if (bar.AttrAsBoolean("negativeBarColorSameAsPositive", false))
            style.SetNegativeBarColor(clDefault);
          if (bar.AttrAsBoolean("negativeBarBorderColorSameAsPositive", true))
            style.SetNegativeBarBorderColor(clDefault);
          // Comes after the colours have been read, because a bar without a border must lose
          // border colours the file may still list.
          if (!bar.AttrAsBoolean("border", false)) {
            style.SetNegativeBarBorderColor(clDefault);
            style.SetPositiveBarBorderColor(clNone);
          }
          style.SetFillMode(bar.AttrAsBoolean("gradient", true) ? TS::TFillMode::dbfmGradient
                                                                : TS::TFillMode::dbfmSolid);
          const std::string axis = bar.Attr("axisPosition");
          TS::TAxisPosition position = TS::TAxisPosition::dbapAuto;
          for (size_t k = 0; k < dxXLSX::XLSXDataBarAxisPositionNames.size(); ++k)
            if (dxSameTextUtf8(axis, dxXLSX::XLSXDataBarAxisPositionNames[k]))
              position = static_cast<TS::TAxisPosition>(k);
          style.SetAxisPosition(position);
          const std::string direction = bar.Attr("direction");
          TS::TDirection barDirection = TS::TDirection::dbdAuto;
          for (size_t k = 0; k < dxXLSX::XLSXDataBarDirectionNames.size(); ++k)
            if (direction == dxXLSX::XLSXDataBarDirectionNames[k])
              barDirection = static_cast<TS::TDirection>(k);
          style.SetDirection(barDirection);
        },
        [&] { rule->EndUpdate(); });
    return rule;
  }

  TdxSpreadSheetTableView* FView;  // not owned
  // A reference to the worksheet parser's own list. It is valid because this parser runs as a
  // subtask within that parser's Execute.
  const std::vector<std::unique_ptr<Node>>& FNodes;
  std::map<std::string, TRule*> FRuleMap;     // "x14:id" of a base rule to the rule
  std::map<int64_t, TRule*> FRulePriorities;  // a map: a hostile priority of 2^31 costs one entry
};

// One worksheet part, read with the pull reader: memory does not grow with the part.
class TdxSpreadSheetXLSXReaderWorksheetParser : public TdxSpreadSheetXLSXReaderCustomParser {
 public:
  TdxSpreadSheetXLSXReaderWorksheetParser(TdxSpreadSheetXLSXReader* AOwner, String AFileName,
                                          TdxSpreadSheetTableView* AView)
      : TdxSpreadSheetXLSXReaderCustomParser(AOwner), FFileName(std::move(AFileName)), FView(AView) {}

  void Execute() override {
    std::unique_ptr<platform::Stream> stream = FReader->ReadXMLFile(FFileName);
    if (stream->Size() == 0) return;
    XmlReader reader(*stream);
    reader.ProhibitDocumentType = true;
    // Skips the declaration and comments up to the root element. A part that ends before one, or
    // whose root is empty, leaves the sheet as it is.
    while (reader.Read() && reader.NodeType() != XmlNodeType::Element) {
    }
    if (reader.NodeType() != XmlNodeType::Element || reader.IsEmptyElement()) return;
    // The view stays in update mode and the workbook is marked as reading until the whole sheet is
    // done. Both are undone on the normal way out and on the failing one; a new early return in
    // between would leave them set.
    FView->BeginUpdate();
    SpreadSheet()->State().Include(TdxSpreadSheetState::sssReadingCells);
    try {
      ReadParts(reader);
      // Cells loaded in bulk bypass the usual notifications, so the view is told once, before
      // anything below makes use of the cells.
      if (FCellsLoaded) FView->CellsLoaded();
      // Has to wait for the end of the part: the scale mode depends on the sheet properties and on
      // the page setup, which are far apart in the file.
      ReadPageSetupProperties();
      ReadObjects();
      if (!FConditionalFormattingNodes.empty())
        FReader->ExecuteSubTask(std::make_unique<TdxSpreadSheetXLSXReaderConditionalFormattingParser>(
            FReader, FView, FConditionalFormattingNodes));
      // Outline levels are collected while rows and columns are read and turned into groups in one
      // go, because a group's extent is known only when all its members are.
      dxSpreadSheetApplyOutlineLevels(FView->Rows(), FRowLevels);
      dxSpreadSheetApplyOutlineLevels(FView->Columns(), FColumnLevels);
    } catch (...) {
      SpreadSheet()->State().Exclude(TdxSpreadSheetState::sssReadingCells);
      FView->EndUpdate();
      throw;
    }
    SpreadSheet()->State().Exclude(TdxSpreadSheetState::sssReadingCells);
    FView->EndUpdate();
  }

 private:
  void ReadParts(XmlReader& AReader) {
    // One allowance for all the elements of the sheet that are read as trees. The rows are not
    // counted against it, since they are streamed.
    int64_t budget = TdxSpreadSheetXMLDocument::MaxNodeCount;
    while (AReader.Read()) {
      // Depth 0 is the root: its end element ends the sheet.
      if (AReader.NodeType() == XmlNodeType::EndElement && AReader.Depth() == 0) break;
      if (AReader.NodeType() != XmlNodeType::Element || AReader.Depth() != 1) continue;
      const std::string_view name = LocalPart(AReader.NameUtf8());
      if (dxSameTextUtf8(name, "sheetData")) {
        ReadSheetData(AReader);
      } else if (name == "conditionalFormatting" || name == "extLst") {
        // Read after the cells: a rule's formulas and statistics refer to them.
        FConditionalFormattingNodes.push_back(Node::ReadElement(AReader, budget));
      } else if (dxSameTextUtf8(name, "sheetFormatPr") || dxSameTextUtf8(name, "cols") ||
                 dxSameTextUtf8(name, "sheetPr") || dxSameTextUtf8(name, "sheetViews") ||
                 dxSameTextUtf8(name, "sheetProtection") || dxSameTextUtf8(name, "dimension") ||
                 dxSameTextUtf8(name, "mergeCells") || dxSameTextUtf8(name, "hyperlinks") ||
                 dxSameTextUtf8(name, "printOptions") || dxSameTextUtf8(name, "pageMargins") ||
                 dxSameTextUtf8(name, "pageSetup") || dxSameTextUtf8(name, "headerFooter") ||
                 dxSameTextUtf8(name, "rowBreaks") || dxSameTextUtf8(name, "colBreaks") ||
                 dxSameTextUtf8(name, "drawing") || dxSameTextUtf8(name, "legacyDrawing")) {
        // The name is a view into the reader's buffer, and reading the element moves the reader
        // on. The copy keeps it valid for the comparisons below.
        const std::string element(name);
        std::unique_ptr<Node> node = Node::ReadElement(AReader, budget);
        if (dxSameTextUtf8(element, "sheetFormatPr"))
          ReadSheetFormatProperties(*node);
        else if (dxSameTextUtf8(element, "cols"))
          for (int32_t i = 0; i < node->Count(); ++i) ReadColumn(*node->Items(i));
        else if (dxSameTextUtf8(element, "sheetPr"))
          ReadSheetProperties(*node);
        else if (dxSameTextUtf8(element, "sheetViews"))
          ReadViewProperties(*node);
        else if (dxSameTextUtf8(element, "sheetProtection"))
          ReadProtection(*node);
        else if (dxSameTextUtf8(element, "mergeCells"))
          for (int32_t i = 0; i < node->Count(); ++i) ReadMergedCell(*node->Items(i));
        else if (dxSameTextUtf8(element, "hyperlinks"))
          for (int32_t i = 0; i < node->Count(); ++i) ReadHyperlink(*node->Items(i));
        else if (dxSameTextUtf8(element, "printOptions"))
          ReadPrintOptions(*node);
        else if (dxSameTextUtf8(element, "pageMargins"))
          ReadPageMargins(*node);
        else if (dxSameTextUtf8(element, "pageSetup"))
          ReadPageSetup(*node);
        else if (dxSameTextUtf8(element, "headerFooter"))
          ReadHeaderFooter(*node);
        else if (dxSameTextUtf8(element, "rowBreaks"))
          ReadPageBreaks(*node, false);
        else if (dxSameTextUtf8(element, "colBreaks"))
          ReadPageBreaks(*node, true);
        else if (dxSameTextUtf8(element, "drawing"))
          FDrawingIds.push_back(ObjectsPartId(*node));
        else if (dxSameTextUtf8(element, "legacyDrawing"))
          FLegacyDrawingId = ObjectsPartId(*node);
        else
          CheckDimension(*node);
      } else {
        // Elements nobody here handles are passed with all their content, so that nothing inside
        // them is mistaken for a part of the sheet.
        AReader.SkipElement();
      }
    }
  }

  // The used area the part declares must lie on the sheet: a file that claims more is damaged
  // or hostile, and nothing it says about its cells can be trusted.
  void CheckDimension(const Node& ANode) {
    const std::string ref = ANode.Attr("ref");
    if (ref.empty()) return;
    TRect area;
    if (!ParseArea(ref, area))
      DoErrorFmt(platform::GetResourceString(sdxErrorInvalidCellsReference), {platform::FromUtf8(ref)},
                 MT::ssmtError);
  }

  // A damaged merge costs only itself. Reading bypasses the list's own removal of what a new
  // area meets, so an area that overlaps an earlier one is refused here: two merges over one
  // cell would leave the sheet unable to say which one the cell belongs to.
  void ReadMergedCell(const Node& ANode) {
    const std::string ref = ANode.Attr("ref");
    TRect area;
    if (!ParseArea(ref, area) || FView->MergedCells().HasItemsInArea(area)) {
      DoErrorFmt(platform::GetResourceString(sdxErrorInvalidCellsReference), {platform::FromUtf8(ref)},
                 MT::ssmtWarning);
      return;
    }
    FView->MergedCells().Add(area);
  }

  // A link to a place in the workbook keeps its reference; any other link's target is its
  // relationship's target, as written. A link over no valid area is skipped with a warning.
  void ReadHyperlink(const Node& ANode) {
    const std::string ref = ANode.Attr("ref");
    TRect area;
    if (!ParseArea(ref, area)) {
      DoErrorFmt(platform::GetResourceString(sdxErrorInvalidCellsReference), {platform::FromUtf8(ref)},
                 MT::ssmtWarning);
      return;
    }
    String target;
    if (ANode.HasAttr("location")) {
      target = ANode.AttrAsString("location");
      // The equals sign marks the target as a reference within the workbook: "Sheet2!A1" is stored
      // as "=Sheet2!A1".
      if (target.empty() || target.front() != u'=') target.insert(target.begin(), u'=');
    } else if (const std::string* id = ANode.FindAttrNs("id", dxXLSX::sdxXLSXRelsNamespace)) {
      // The relationships are read at the first link that needs them and then shared with
      // ReadObjects. A sheet without links and drawings never opens that part.
      if (!FRelsLoaded) {
        FRels.Load(*FReader, FFileName);
        FRelsLoaded = true;
      }
      if (const TdxSpreadSheetXLSXReaderRels::TItem* item = FRels.Find(platform::FromUtf8(*id)))
        target = item->FileName;
    }
    TdxSpreadSheetHyperlink* link = FView->Hyperlinks().Add(area);
    if (link == nullptr) return;
    if (ANode.HasAttr("display")) link->SetDisplayText(ANode.AttrAsString("display"));
    if (ANode.HasAttr("tooltip")) link->SetScreenTip(ANode.AttrAsString("tooltip"));
    // The target is not set yet, since it may point to a sheet that has not been read. ReadData
    // sets it after the last sheet; until then the reader holds the link without owning it.
    FReader->FHyperlinks.emplace_back(std::move(target), link);
  }

  static String ObjectsPartId(const Node& ANode) {
    const std::string* id = ANode.FindAttrNs("id", dxXLSX::sdxXLSXRelsNamespace);
    return id != nullptr ? platform::FromUtf8(*id) : String();
  }

  // Pictures, shapes and text boxes of the drawing parts; comments only with a legacy drawing,
  // which places their boxes.
  void ReadObjects() {
    // Called after the cells and the column and row sizes have been read, on which the place of an
    // object on the sheet depends.
    if (FDrawingIds.empty() && FLegacyDrawingId.empty()) return;
    if (!FRelsLoaded) {
      FRels.Load(*FReader, FFileName);
      FRelsLoaded = true;
    }
    for (const String& id : FDrawingIds)
      if (const TdxSpreadSheetXLSXReaderRels::TItem* item = FRels.Find(id);
          item != nullptr && !item->External)
        dxXLSXReadDrawing(*FReader, FView, item->FileName);
    if (FLegacyDrawingId.empty()) return;
    // No element of the sheet names the comments part, so it is found by the type of its
    // relationship.
    const TdxSpreadSheetXLSXReaderRels::TItem* comments =
        FRels.FindByType(dxXLSX::sdxXLSXCommentsRelationship);
    if (comments == nullptr || comments->External) return;
    // The legacy drawing may be missing or external; the comments are then read with an empty name
    // for it.
    const TdxSpreadSheetXLSXReaderRels::TItem* vml = FRels.Find(FLegacyDrawingId);
    dxXLSXReadComments(*FReader, FView, comments->FileName,
                       vml != nullptr && !vml->External ? vml->FileName : String());
  }

  void ReadSheetFormatProperties(const Node& ANode) {
    TdxSpreadSheetTableViewOptions& options = FView->Options();
    if (ANode.HasAttr("defaultColWidth")) {
      // The file gives widths in characters of the default font; 255 is the widest a column may
      // be.
      const double width = std::clamp(ANode.AttrAsFloat("defaultColWidth", 8), 0.0, 255.0);
      options.SetDefaultColumnWidth(FReader->ColumnWidthToPixels(width));
    } else {
      // Without an explicit default width the sheet's standard width follows from a number of
      // characters, eight when the file gives none.
      const double base =
          std::clamp<double>(static_cast<double>(ANode.AttrAsInteger("baseColWidth", 8)), 0, 255);
      options.SetDefaultColumnWidth(FReader->ColumnWidthHelper().CharsNumberToPixels(base) + 3);
    }
    // An absent "customHeight" counts as true here, so a default height in the file is taken
    // unless the file says it is not a custom one. 409.5 points is the tallest row the format
    // allows.
    if (ANode.AttrAsBoolean("customHeight", true) && ANode.HasAttr("defaultRowHeight"))
      options.SetDefaultRowHeight(TdxValueUnitsHelper::PointsToPixels(
          std::clamp(ANode.AttrAsFloat("defaultRowHeight", 15), 0.0, 409.5)));
    // Rows hidden unless a row element shows them (what a program writes when it hid the rows to
    // the end of the grid): one run for all rows, which each row element then overrides.
    FRowsHiddenByDefault = ANode.AttrAsBoolean("zeroHeight", false);
    if (FRowsHiddenByDefault)
      FView->Rows().SetItemsState(0, dxSpreadSheetMaxRowIndex, {0, true, false, false});
  }

  void ReadSheetProperties(const Node& ANode) {
    // Three states are kept: without the attribute FFitToPage stays -1, and
    // ReadPageSetupProperties then decides by the scale.
    if (const Node* setup = ANode.FindChild("pageSetUpPr"); setup != nullptr && setup->HasAttr("fitToPage"))
      FFitToPage = setup->AttrAsBoolean("fitToPage", false) ? 1 : 0;
    if (const Node* outline = ANode.FindChild("outlinePr")) {
      // A false value puts the summary column in front of its details, so the expand button moves
      // to the start of the group; rows are treated alike.
      if (!outline->AttrAsBoolean("summaryRight", true))
        FView->Columns().Groups().SetExpandButtonPosition(
            TdxSpreadSheetTableItemGroupExpandButtonPosition::gebpGroupStart);
      if (!outline->AttrAsBoolean("summaryBelow", true))
        FView->Rows().Groups().SetExpandButtonPosition(
            TdxSpreadSheetTableItemGroupExpandButtonPosition::gebpGroupStart);
    }
  }

  // --- print settings ---

  // A number attribute of a print setting. A value that is no number, or one outside what a
  // printer can do, costs only itself: a warning, and the default.
  double NumberAttr(const Node& ANode, const char* AName, double ADefault, double AMin, double AMax) {
    const std::string* text = ANode.FindAttr(AName);
    if (text == nullptr) return ADefault;
    double value = 0;
    // The test also catches a number the format could hold but the setting cannot, so callers may
    // cast the result to their integer types without a check of their own.
    if (!ParseXlsxDouble(*text, value) || value < AMin || value > AMax) {
      DoErrorFmt(platform::GetResourceString(sdxErrorInvalidAttributeValue),
                 {platform::FromUtf8(*text), platform::FromUtf8(AName)}, MT::ssmtWarning);
      return ADefault;
    }
    return value;
  }

  static TdxDefaultBoolean DefaultBooleanAttr(const Node& ANode, const char* AName) {
    // An absent attribute is kept apart from an explicit false, so that the setting stays
    // undecided in the model.
    if (!ANode.HasAttr(AName)) return TdxDefaultBoolean::bDefault;
    return ANode.AttrAsBoolean(AName, false) ? TdxDefaultBoolean::bTrue : TdxDefaultBoolean::bFalse;
  }

  void ReadPrintOptions(const Node& ANode) {
    TdxSpreadSheetTableViewOptionsPrint& print = FView->OptionsPrint();
    print.Printing().HorizontalCentered = DefaultBooleanAttr(ANode, "horizontalCentered");
    print.Printing().VerticalCentered = DefaultBooleanAttr(ANode, "verticalCentered");
    print.Source().SetHeaders(DefaultBooleanAttr(ANode, "headings"));
    print.Source().SetGridLines(DefaultBooleanAttr(ANode, "gridLines"));
  }

  void ReadPageMargins(const Node& ANode) {
    using TMargin = TdxSpreadSheetTableViewOptionsPrintPage::TMargin;
    TdxSpreadSheetTableViewOptionsPrintPage& page = FView->OptionsPrint().Page();
    // All six margins are in inches, and one the file leaves out is set to zero.
    for (auto [name, margin] : {std::pair<const char*, TMargin>{"left", TMargin::mLeft},
                                {"top", TMargin::mTop},
                                {"right", TMargin::mRight},
                                {"bottom", TMargin::mBottom},
                                {"header", TMargin::mHeader},
                                {"footer", TMargin::mFooter}})
      page.SetMargin(margin, NumberAttr(ANode, name, 0, 0, kMaxMarginInches));
  }

  void ReadPageSetup(const Node& ANode) {
    TdxSpreadSheetTableViewOptionsPrint& print = FView->OptionsPrint();
    TdxSpreadSheetTableViewOptionsPrintPage& page = print.Page();
    // Page and copy counts share one range. A fraction that gets through is cut off by the cast.
    auto count = [&](const char* AName, double ADefault) {
      return static_cast<uint32_t>(NumberAttr(ANode, AName, ADefault, 0, 32767));
    };
    page.SetFitToHeight(count("fitToHeight", 1));
    page.SetFitToWidth(count("fitToWidth", 1));
    page.SetOrientation(TdxSpreadSheetXLSXHelper::StringToPrintPageOrientation(ANode.Attr("orientation")));
    page.SetScale(static_cast<int32_t>(NumberAttr(ANode, "scale", 100, 10, 400)));
    // The number counts only together with its flag; without it the pages are numbered as the
    // print settings already say.
    if (ANode.AttrAsBoolean("useFirstPageNumber", false))
      page.SetFirstPageNumber(static_cast<uint32_t>(NumberAttr(ANode, "firstPageNumber", 0, 0, 32767)));
    // Zero stands for "not given" and leaves the paper size alone.
    if (const int32_t paper = static_cast<int32_t>(NumberAttr(ANode, "paperSize", 0, 0, 256)); paper > 0)
      page.SetPaperSizeID(paper);
    TdxSpreadSheetTableViewOptionsPrintPrinting& printing = print.Printing();
    printing.Draft = DefaultBooleanAttr(ANode, "draft");
    printing.BlackAndWhite = DefaultBooleanAttr(ANode, "blackAndWhite");
    printing.Copies = count("copies", 0);
    printing.PageOrder = TdxSpreadSheetXLSXHelper::StringToPrintPageOrder(ANode.Attr("pageOrder"));
    print.Source().SetErrorIndication(
        TdxSpreadSheetXLSXHelper::StringToPrintErrorIndication(ANode.Attr("errors")));
    print.Source().SetCellComments(
        TdxSpreadSheetXLSXHelper::StringToPrintCellComments(ANode.Attr("cellComments")));
    // Tells ReadPageSetupProperties that the scale on the page came from the file.
    FHasPageSetup = true;
  }

  // The scale mode: "fitToPage" of the sheet properties decides. Without it a page at its own
  // scale adjusts to that scale and one at 100% keeps the default mode, so that a sheet saved
  // with the default mode opens with it again.
  void ReadPageSetupProperties() {
    TdxSpreadSheetTableViewOptionsPrintPage& page = FView->OptionsPrint().Page();
    if (FFitToPage >= 0)
      page.SetScaleMode(FFitToPage ? TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmFitToPage
                                   : TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmAdjustToScale);
    else if (FHasPageSetup)
      page.SetScaleMode(page.Scale() != 100
                            ? TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmAdjustToScale
                            : TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmDefault);
  }

  void ReadHeaderFooter(const Node& ANode) {
    TdxSpreadSheetTableViewOptionsPrintHeaderFooter& headerFooter = FView->OptionsPrint().HeaderFooter();
    headerFooter.SetAlignWithMargins(DefaultBooleanAttr(ANode, "alignWithMargins"));
    headerFooter.SetScaleWithDocument(DefaultBooleanAttr(ANode, "scaleWithDoc"));
    // A text the file does not have leaves its target as it is. The text holds codes for the left,
    // centre and right sections, which the helper takes apart after the escapes are decoded.
    auto text = [&](const char* AName, TdxSpreadSheetTableViewOptionsPrintHeaderFooterText& ATarget) {
      if (const Node* node = ANode.FindChild(AName))
        TdxSpreadSheetHeaderFooterHelper::Parse(ATarget, dxXLSXDecodeText(node->Text()));
    };
    text("oddHeader", headerFooter.CommonHeader());
    text("oddFooter", headerFooter.CommonFooter());
    // Texts for even pages may be present in the file without being in use, so the flag decides;
    // the same holds for the first page below.
    if (ANode.AttrAsBoolean("differentOddEven", false)) {
      text("evenHeader", headerFooter.EvenPagesHeader());
      text("evenFooter", headerFooter.EvenPagesFooter());
    }
    if (ANode.AttrAsBoolean("differentFirst", false)) {
      text("firstHeader", headerFooter.FirstPageHeader());
      text("firstFooter", headerFooter.FirstPageFooter());
    }
  }

  // Manual breaks only; automatic ones are the printer's to find again. A break off the sheet
  // costs only itself.
  void ReadPageBreaks(const Node& ANode, bool AColumns) {
    // The limit depends on the direction: row breaks may lie anywhere down the rows, column breaks
    // across the columns.
    const int64_t last = AColumns ? dxSpreadSheetMaxColumnIndex : dxSpreadSheetMaxRowIndex;
    std::vector<uint32_t> breaks;
    for (int32_t i = 0; i < ANode.Count(); ++i) {
      const Node& item = *ANode.Items(i);
      if (!item.AttrAsBoolean("man", false)) continue;
      const int64_t id = item.AttrAsInteger("id", 0);
      if (id < 0 || id > last) {
        DoErrorFmt(platform::GetResourceString(sdxErrorInvalidAttributeValue),
                   {platform::FromUtf8(item.Attr("id")), String(u"id")}, MT::ssmtWarning);
        continue;
      }
      breaks.push_back(static_cast<uint32_t>(id));
    }
    // A file may list breaks in any order and more than once: 5, 2, 5 becomes 2, 5.
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    TdxSpreadSheetTableViewOptionsPrintPagination& pagination = FView->OptionsPrint().Pagination();
    if (AColumns)
      pagination.SetColumnPageBreaks(breaks);
    else
      pagination.SetRowPageBreaks(breaks);
  }

  // One bad style index costs that cell, row or column its style, not the whole load.
  TdxSpreadSheetCellStyleHandle* CellStyle(int64_t AIndex) {
    if (AIndex < 0 || AIndex >= static_cast<int64_t>(FReader->FStyles.size())) {
      DoErrorFmt(platform::GetResourceString(sdxErrorInvalidStyleIndex), {AIndex}, MT::ssmtWarning);
      return nullptr;
    }
    return FReader->FStyles[static_cast<size_t>(AIndex)].Get();
  }

  void ReadColumn(const Node& ANode) {
    // The file counts columns from 1 and includes both ends: min="1" max="3" gives 0 to 2. A
    // missing attribute gives -1 and the element is ignored, while an end beyond the sheet is
    // drawn back to the last column.
    int64_t first = ANode.AttrAsInteger("min", 0) - 1, last = ANode.AttrAsInteger("max", 0) - 1;
    last = std::min<int64_t>(last, dxSpreadSheetMaxColumnIndex);
    if (last < 0 || first < 0 || first > last) return;
    const int64_t level = ANode.AttrAsInteger("outlineLevel", 0);
    // The model takes outline levels up to 8; deeper ones are held at that.
    if (level > 0)
      for (int64_t i = first; i <= last; ++i)
        FColumnLevels.emplace_back(static_cast<int32_t>(i),
                                   static_cast<int32_t>(std::min<int64_t>(level, 8)));
    const bool hasWidth = ANode.HasAttr("width");
    const int32_t width =
        hasWidth ? FReader->ColumnWidthToPixels(std::clamp(ANode.AttrAsFloat("width", 0), 0.0, 255.0)) : 0;
    TdxSpreadSheetCellStyleHandle* style = nullptr;
    // An absent style is normal and raises no warning, as a bad index does in CellStyle.
    if (const int64_t index = ANode.AttrAsInteger("style", -1); index >= 0) style = CellStyle(index);
    TdxSpreadSheetTableColumns& columns = FView->Columns();
    // A run that reaches the last column, starts where the known columns end and has no outline
    // level describes the rest of the sheet.
    if (last == dxSpreadSheetMaxColumnIndex && (first == 0 || first == columns.Count()) && level == 0) {
      // The rest of the sheet: the defaults, not 16384 column objects.
      if (hasWidth) FView->Options().SetDefaultColumnWidth(width);
      if (style != nullptr) SpreadSheet()->DefaultCellStyle().SetHandle(style);
      return;
    }
    const bool custom = ANode.AttrAsBoolean("customWidth", false);
    const bool hidden = ANode.AttrAsBoolean("hidden", false);
    for (int64_t index = first; index <= last; ++index) {
      TdxSpreadSheetTableColumn* column = columns.CreateItem(static_cast<int32_t>(index));
      if (style != nullptr) column->Style().SetHandle(style);
      // A width that equals the default and is not marked as custom is not stored, so that the
      // column goes on following the default width.
      if (hasWidth && (custom || width != columns.DefaultSize())) {
        column->SetSize(width);
        column->SetCustomSize(custom);
      }
      if (hidden) column->SetVisible(false);
    }
  }

  void ReadSheetData(XmlReader& AReader) {
    if (AReader.IsEmptyElement()) return;
    // The cells' references on the shared strings are added on every way out of the sheet's
    // data: nothing before can release them (see SetSharedStringByIndex).
    const platform::ScopeExit addReferences([this] { AddPendingStringReferences(); });
    // The depth of the sheet data itself: rows lie one level below, and its own end element is
    // back at this one.
    const int32_t depth = AReader.Depth();
    while (AReader.Read()) {
      const XmlNodeType type = AReader.NodeType();
      if (type == XmlNodeType::EndElement && AReader.Depth() == depth) return;
      if (type != XmlNodeType::Element) continue;
      // Rows are expected directly under the sheet data; an element found deeper is passed over.
      if (AReader.Depth() != depth + 1) {
        AReader.SkipElement();
        continue;
      }
      ProcessRow(AReader);
    }
  }

  // The attributes of a row element that the reader takes, gathered in one walk as a cell's are.
  enum TRowAttribute : uint8_t {
    // The enumerators index both arrays of TRowAttributes and the names in ReadRowAttributes, so
    // the three must keep the same order and count.
    raIndex,
    raOutlineLevel,
    raHeight,
    raCustomHeight,
    raHidden,
    raCustomFormat,
    raStyle
  };
  static constexpr int32_t kRowAttributeCount = 7;
  struct TRowAttributes {
    std::string Values[kRowAttributeCount];
    bool Has[kRowAttributeCount] = {};
    // Null stands for an absent attribute. The flag decides and not the text, since the strings
    // still hold values of an earlier row.
    const std::string* Find(TRowAttribute AAttribute) const {
      return Has[AAttribute] ? &Values[AAttribute] : nullptr;
    }
  };

  static void ReadRowAttributes(XmlReader& AReader, TRowAttributes& AAttributes) {
    static constexpr std::string_view kNames[kRowAttributeCount] = {
        "r", "outlineLevel", "ht", "customHeight", "hidden", "customFormat", "s"};
    // Only the flags are reset; the strings keep their buffers for the next row.
    std::fill(std::begin(AAttributes.Has), std::end(AAttributes.Has), false);
    if (!AReader.MoveToFirstAttribute()) return;
    do {
      const std::string_view name = AReader.NameUtf8();
      for (int32_t i = 0; i < kRowAttributeCount; ++i)
        if (name == kNames[i]) {
          if (!AAttributes.Has[i]) {
            AAttributes.Values[i].assign(AReader.ValueUtf8());
            AAttributes.Has[i] = true;
          }
          break;
        }
    } while (AReader.MoveToNextAttribute());
    // Leaves the attributes and returns to the element, from where its content is read.
    AReader.MoveToElement();
  }

  void ProcessRow(XmlReader& AReader) {
    TRowAttributes& attributes = FRowAttributes;
    ReadRowAttributes(AReader, attributes);
    // A row without a number follows the one before it. FLastRow starts at -1, so the first such
    // row is row 0.
    int64_t index = FLastRow + 1;
    if (const std::string* text = attributes.Find(raIndex)) {
      int64_t r = 0;
      if (!ParseInteger(*text, r)) {
        // A value that is no number costs only itself: the row follows the previous one.
        DoErrorFmt(platform::GetResourceString(sdxErrorInvalidRowIndex), {platform::FromUtf8(*text)},
                   MT::ssmtWarning);
      } else if (r < 1 || r > dxSpreadSheetMaxRowCount) {
        // Unlike a damaged number, a real number off the sheet says that the row has no place
        // there, so the row is dropped with its cells. Row 0 falls under this too, since rows
        // count from 1 in the file.
        DoErrorFmt(platform::GetResourceString(sdxErrorInvalidRowIndex), {platform::FromUtf8(*text)},
                   MT::ssmtError);
        AReader.SkipElement();
        return;
      } else {
        index = r - 1;
      }
    }
    // Reached when a row without a usable number follows the last row of the sheet.
    if (index > dxSpreadSheetMaxRowIndex) {
      DoErrorFmt(platform::GetResourceString(sdxErrorInvalidRowIndex), {index + 1}, MT::ssmtError);
      AReader.SkipElement();
      return;
    }
    FLastRow = static_cast<int32_t>(index);
    // A row object only for a row that carries something of its own: a row of one plain cell
    // is held by the row list without one.
    TdxSpreadSheetTableRow* row = nullptr;
    // Creates the row object on first demand.
    auto rowItem = [&] {
      if (row == nullptr) row = FView->Rows().CreateItem(FLastRow);
      return row;
    };
    if (const std::string* text = attributes.Find(raOutlineLevel)) {
      int64_t level = 0;
      if (ParseInteger(*text, level) && level > 0)
        FRowLevels.emplace_back(FLastRow, static_cast<int32_t>(std::min<int64_t>(level, 8)));
    }
    TdxSpreadSheetTableItemState state;
    if (const std::string* text = attributes.Find(raHeight)) {
      double points = 0;
      if (ParseXlsxDouble(*text, points)) {
        // A height that is only the default one, which programs write into every row, leaves the
        // row at the default, so that it follows the sheet's default height as before.
        const int32_t height = TdxValueUnitsHelper::PointsToPixels(std::clamp(points, 0.0, 409.5));
        const std::string* customText = attributes.Find(raCustomHeight);
        const bool custom = customText != nullptr && ParseBoolean(*customText);
        // A height is kept when the file calls it custom or when it differs from the default size
        // in pixels.
        if (custom || height != FView->Rows().DefaultSize()) state = {height, false, custom, true};
      }
    }
    if (const std::string* text = attributes.Find(raHidden); text != nullptr && ParseBoolean(*text))
      state.Visible = false;
    // The height and visibility go to the row list's runs: a file that hides a million rows, one
    // element each, gives one run, not a million row objects.
    if (!state.IsDefault() || FRowsHiddenByDefault) FView->Rows().SetItemsState(FLastRow, FLastRow, state);
    // A style index on a row counts only with "customFormat" set. A missing index then means style
    // 0, and one that is no number becomes -1, for which CellStyle warns and returns none.
    if (const std::string* text = attributes.Find(raCustomFormat); text != nullptr && ParseBoolean(*text)) {
      int64_t s = 0;
      if (const std::string* styleText = attributes.Find(raStyle);
          styleText != nullptr && !ParseInteger(*styleText, s))
        s = -1;
      if (TdxSpreadSheetCellStyleHandle* style = CellStyle(s)) rowItem()->Style().SetHandle(style);
    }
    if (AReader.IsEmptyElement()) return;
    // Makes the first cell without a reference land in column 0.
    int32_t lastColumn = -1;
    // The row's best fit waits once for all the cells that took a value or style in bulk.
    TdxSpreadSheetCell* loaded = nullptr;
    TdxSpreadSheetTableItem* entry = row;  // the row's entry in the row list, once found
    // ReadCell reads each child element to its end, so the first end element met here is the
    // row's own: no depth is asked for per node.
    while (AReader.Read()) {
      const XmlNodeType type = AReader.NodeType();
      if (type == XmlNodeType::EndElement) break;
      if (type == XmlNodeType::Element)
        if (TdxSpreadSheetCell* cell = ReadCell(AReader, row, entry, lastColumn)) loaded = cell;
    }
    // One call with the last loaded cell stands for the whole row, instead of one call per cell.
    if (loaded != nullptr) FView->Rows().CellBestFitDirty(loaded);
  }

  // ARow: the row's object, none when the row has none (FLastRow is its index).
  // The attributes a cell element may carry, taken in one walk over them and read where they
  // stand in the parser: a sheet holds millions of cells, and a lookup by name, or a copy of each
  // value, costs an allocation or a copy per cell. Only attributes without a namespace count, as
  // a lookup by name would find them; the first of a name counts.
  struct TCellAttributes {
    int32_t Column = -1;       // the reference's column; -1 when it is none
    std::string BadReference;  // the reference's text, kept only when it is no reference
    int64_t Style = -1;        // -1 when absent or no number
    TdxSpreadSheetXLSXCellType Type = TdxSpreadSheetXLSXCellType::sxctUnknown;
    bool HasReference = false, HasStyle = false, HasType = false;
  };

  static void ReadCellAttributes(XmlReader& AReader, TCellAttributes& AAttributes) {
    // BadReference and Type are not reset: the first is read only when a reference was given and
    // failed, the second is set in every case before the end.
    AAttributes.HasReference = AAttributes.HasStyle = AAttributes.HasType = false;
    AAttributes.Column = -1;
    AAttributes.Style = -1;
    if (AReader.MoveToFirstAttribute()) {
      do {
        const std::string_view name = AReader.NameUtf8();
        // In a do-while loop "continue" goes to the condition, so the walk moves on to the next
        // attribute. Every name of interest has one letter, which makes the length a cheap first
        // test.
        if (name.size() != 1) continue;
        if (name[0] == 'r' && !AAttributes.HasReference) {
          const std::string_view value = AReader.ValueUtf8();
          // Only the column is taken. The row of the reference is not compared with the row
          // element, which decides where the cell goes.
          AAttributes.Column = ParseCellReference(value);
          if (AAttributes.Column < 0) AAttributes.BadReference.assign(value);
          AAttributes.HasReference = true;
        } else if (name[0] == 's' && !AAttributes.HasStyle) {
          // HasStyle is set even when the number is damaged, so that CellStyle is asked with -1
          // and reports it.
          if (!ParseIndex(AReader.ValueUtf8(), AAttributes.Style)) AAttributes.Style = -1;
          AAttributes.HasStyle = true;
        } else if (name[0] == 't' && !AAttributes.HasType) {
          AAttributes.Type = TdxSpreadSheetXLSXHelper::StringToCellType(AReader.ValueUtf8());
          AAttributes.HasType = true;
        }
      } while (AReader.MoveToNextAttribute());
      AReader.MoveToElement();
    }
    if (!AAttributes.HasType) {
      // The type of a cell that names none is the same each time, so it is looked up once.
      static const TdxSpreadSheetXLSXCellType untyped = TdxSpreadSheetXLSXHelper::StringToCellType({});
      AAttributes.Type = untyped;
    }
  }

  // The cell when it took a value or style in bulk (see LoadCellsInBulk), else none.
  // AEntry: the row's entry in the row list as the previous cell left it (see LoadCell).
  TdxSpreadSheetCell* ReadCell(XmlReader& AReader, TdxSpreadSheetTableRow* ARow,
                               TdxSpreadSheetTableItem*& AEntry, int32_t& ALastColumn) {
    TCellAttributes& attributes = FCellAttributes;
    ReadCellAttributes(AReader, attributes);
    int32_t column = ALastColumn + 1;
    if (attributes.HasReference) {
      if (attributes.Column >= 0) {
        // References may leave gaps or go backwards; the column is simply taken over.
        column = attributes.Column;
      } else if (IsPastTheGrid(attributes.BadReference)) {
        DoErrorFmt(platform::GetResourceString(sdxErrorInvalidColumnIndex),
                   {platform::FromUtf8(attributes.BadReference)}, MT::ssmtError);
        AReader.SkipElement();
        return nullptr;
      } else {
        // Text that is no reference at all costs only itself: the cell follows the previous one.
        DoErrorFmt(platform::GetResourceString(sdxErrorInvalidColumnIndex),
                   {platform::FromUtf8(attributes.BadReference)}, MT::ssmtWarning);
      }
    }
    // Reached when a cell without a usable reference follows one in the last column.
    if (column > dxSpreadSheetMaxColumnIndex) {
      DoErrorFmt(platform::GetResourceString(sdxErrorInvalidColumnIndex), {int64_t{column}}, MT::ssmtError);
      AReader.SkipElement();
      return nullptr;
    }
    // Remembered for the next cell, which continues from here if it has no reference.
    ALastColumn = column;
    const bool bulk = FReader->FLoadCellsInBulk;
    TdxSpreadSheetCell* cell = nullptr;
    if (bulk) {
      // Each column's item is made once, at its first cell.
      if (FColumnItems.empty()) FColumnItems.resize(dxSpreadSheetMaxColumnIndex + 1);
      // The flags spare a call into the column list for every cell; a million cells in ten columns
      // ask for ten items.
      if (!FColumnItems[static_cast<size_t>(column)]) {
        FView->Columns().CreateItem(column);
        FColumnItems[static_cast<size_t>(column)] = true;
      }
    }
    // A bad index gives no style, and the cell is then made as if it had named none.
    TdxSpreadSheetCellStyleHandle* style = attributes.HasStyle ? CellStyle(attributes.Style) : nullptr;
    bool styled = false;
    if (bulk) {
      // A new cell is made with its style.
      cell = FView->Rows().LoadCell(FLastRow, column, AEntry, style, styled);
      // Makes Execute call CellsLoaded once at the end.
      FCellsLoaded = true;
    } else {
      // Without bulk loading the cell is made through the row object when there is one, else
      // through the row list, so no row object is made just for the cell.
      cell = ARow != nullptr ? ARow->CreateCell(column) : FView->Rows().CreateCell(FLastRow, column);
      if (style != nullptr) cell->SetStyleHandle(style);
    }
    const TdxSpreadSheetXLSXCellType cellType = attributes.Type;
    std::string& value = FCellValue;  // keeps its room from cell to cell
    value.clear();
    bool hasValue = false;
    bool hasFormula = false;
    std::unique_ptr<Node> inlineString;
    String formulaText;
    bool formulaIsArray = false;
    bool formulaInSharedGroup = false;
    int64_t sharedIndex = 0;
    TRect formulaReference = cxInvalidRect;
    if (!AReader.IsEmptyElement()) {
      // Each cell has its own allowance for the tree of an inline string.
      int64_t budget = TdxSpreadSheetXMLDocument::MaxNodeCount;
      // Every child element is read to its end below, so the first end element met here is the
      // cell's own.
      while (AReader.Read()) {
        const XmlNodeType type = AReader.NodeType();
        if (type == XmlNodeType::EndElement) break;
        if (type != XmlNodeType::Element) continue;
        const std::string_view name = LocalPart(AReader.NameUtf8());
        if (IsName(name, "v")) {
          ReadElementTextUtf8(AReader, value);
          hasValue = true;
        } else if (IsName(name, "f")) {
          std::string t, ref;
          AReader.GetAttributeUtf8("t", t);
          AReader.GetAttributeUtf8("ref", ref);
          const std::string text = ReadElementTextUtf8(AReader);
          hasFormula = true;
          const bool shared = dxSameTextUtf8(t, "shared");
          std::string si;
          if (shared && !(AReader.GetAttributeUtf8("si", si) && ParseInteger(si, sharedIndex)))
            sharedIndex = 0;
          formulaInSharedGroup = shared;
          formulaText.clear();
          if (!text.empty()) {
            formulaText = platform::FromUtf8(text);
            // The file writes formulas without the leading equals sign: "SUM(A1:A3)" becomes
            // "=SUM(A1:A3)".
            if (formulaText.front() != u'=') formulaText.insert(formulaText.begin(), u'=');
            UnionOperatorsAsCommas(formulaText);
            formulaIsArray = dxSameTextUtf8(t, "array");
            // Needed for an array formula, whose reference names the cells it fills. A reference
            // that does not parse leaves the rectangle invalid.
            if (!ParseArea(ref, formulaReference)) formulaReference = cxInvalidRect;
          } else if (!shared) {
            hasFormula = false;  // no text and nothing to share: the cached value stays
          }
        } else if (IsName(name, "is")) {
          // Reading the element draws on the cell's budget and leaves the reader at its end, as
          // the other branches do.
          inlineString = Node::ReadElement(AReader, budget);
        } else {
          AReader.SkipElement();
        }
      }
    }
    // The cached value first: it stays when the formula cannot be used.
    SetCellValue(*cell, cellType, value, hasValue, inlineString.get(), bulk);
    if (hasFormula) {
      // The formula is only noted. It may refer to sheets and names that have not been read yet,
      // so ReadData has the whole list resolved at the end.
      TdxSpreadSheetXLSXFormulaAsTextInfo& formula = FReader->FFormulasRefs.AddXLSX(cell);
      formula.Formula = formulaText;
      formula.IsArray = formulaIsArray;
      formula.Reference = formulaReference;
      formula.InSharedGroup = formulaInSharedGroup;
      formula.SharedIndex = sharedIndex;
      formula.View = FView;
    }
    // A cell that stayed empty and took no style has no influence on the row's height, so it is
    // not reported for the best fit.
    return bulk && (styled || !cell->IsEmpty()) ? cell : nullptr;
  }

  void SetCellValue(TdxSpreadSheetCell& ACell, TdxSpreadSheetXLSXCellType AType, const std::string& AValue,
                    bool AHasValue, const Node* AInlineString, bool ABulk) {
    using CT = TdxSpreadSheetXLSXCellType;
    // A cell listed twice releases its first value, which may be a string not yet counted.
    if (!ACell.IsEmpty()) AddPendingStringReferences();
    if (AType == CT::sxctRichText) {
      if (AInlineString != nullptr) {
        // The handle holds the string until the cell has taken it; without it a newly made string
        // would have no holder in between.
        const auto text = ParseString(*AInlineString);
        SetShared(ACell, text.Get(), ABulk);
      }
      return;
    }
    if (!AHasValue) return;
    double number = 0;
    switch (AType) {
      case CT::sxctString:
      case CT::sxctFloat:
        // A number is tried first for both types, and text that is none is kept as text rather
        // than lost.
        if (ParseXlsxDouble(AValue, number))
          ABulk ? ACell.LoadAsFloat(number) : ACell.SetAsFloat(number);
        else
          SetText(ACell, AValue, ABulk);
        break;
      case CT::sxctBoolean:
        ABulk ? ACell.LoadAsBoolean(ParseBoolean(AValue)) : ACell.SetAsBoolean(ParseBoolean(AValue));
        break;
      case CT::sxctError: {
        const String text = platform::FromUtf8(AValue);
        const TdxSpreadSheetFormulaErrorCode code = ErrorCodeFromText(text);
        // An error text that is not known stays visible in the cell as plain text.
        if (code != TdxSpreadSheetFormulaErrorCode::ecNone)
          ABulk ? ACell.LoadAsError(code) : ACell.SetAsError(code);
        else
          SetText(ACell, AValue, ABulk);
        break;
      }
      case CT::sxctSharedString: {
        int64_t index = -1;
        // A damaged index joins those out of range: one error message is given and the cell gets
        // no value.
        if (!ParseIndex(AValue, index)) index = -1;
        if (index < 0 || index >= static_cast<int64_t>(FReader->FSharedStrings.size())) {
          DoErrorFmt(platform::GetResourceString(sdxErrorInvalidSharedStringIndex), {index}, MT::ssmtError);
          return;
        }
        SetSharedStringByIndex(ACell, static_cast<size_t>(index), ABulk);
        break;
      }
      case CT::sxctFormula:
        // The text result of a formula is stored as it stands, so the result "007" does not become
        // the number 7.
        SetText(ACell, AValue, ABulk);
        break;
      default:
        break;
    }
  }

  // A cell loaded in bulk takes a shared string without touching it: a sheet of a million cells
  // drawn from a few thousand strings would reach each string's count once per cell, scattered
  // over the heap. The references are counted by string here and added once per string at the
  // end of the sheet's data. Any other setter may release the cell's old value, which may be
  // such a string: the counts go to the strings first.
  void SetSharedStringByIndex(TdxSpreadSheetCell& ACell, size_t AIndex, bool ABulk) {
    TdxSpreadSheetSharedString* text = FReader->FSharedStrings[AIndex].Get();
    // If the cell refuses the uncounted way, the string is set below with its reference counted at
    // once.
    if (ABulk && ACell.LoadAsSharedStringUncounted(text)) {
      if (FPendingStringReferences.size() != FReader->FSharedStrings.size())
        FPendingStringReferences.resize(FReader->FSharedStrings.size());
      // Each string enters the list at its first use only. A string used by three cells has a
      // count of 3 and one entry, and later gets one call that adds all three.
      if (FPendingStringReferences[AIndex]++ == 0) FPendingStrings.push_back(static_cast<int32_t>(AIndex));
      return;
    }
    // Runs before the cell is changed: releasing an old value whose reference was not added yet
    // could free a string that other cells still show.
    AddPendingStringReferences();
    SetShared(ACell, text, ABulk);
  }

  // Must not throw, since it also runs when the sheet's data is left by an exception. The counts
  // go back to zero, so calling it again in the middle of a sheet adds nothing twice.
  void AddPendingStringReferences() noexcept {
    for (const int32_t index : FPendingStrings) {
      const auto at = static_cast<size_t>(index);
      FReader->FSharedStrings[at]->AddRefs(FPendingStringReferences[at]);
      FPendingStringReferences[at] = 0;
    }
    FPendingStrings.clear();
  }

  void SetText(TdxSpreadSheetCell& ACell, const std::string& AValue, bool ABulk) {
    // The text is decoded and then taken into the workbook's string table, so equal texts can
    // share one entry.
    SetShared(ACell, FReader->AddSharedString(dxXLSXDecodeText(AValue)), ABulk);
  }

  static void SetShared(TdxSpreadSheetCell& ACell, TdxSpreadSheetSharedString* AText, bool ABulk) {
    if (ABulk)
      ACell.LoadAsSharedString(AText);
    else
      ACell.SetAsSharedString(AText);
  }

  void ReadViewProperties(const Node& ANode) {
    // The file may describe several windows on a sheet; the first one is used.
    const Node* view = ANode.FindChild("sheetView");
    if (view == nullptr) return;
    TdxSpreadSheetTableViewOptions& options = FView->Options();
    // The zoom of the normal view is preferred to that of the view last used. Zero means automatic
    // and becomes 100; the rest is held between 10 and 400.
    const int64_t zoom = view->AttrAsInteger("zoomScaleNormal", view->AttrAsInteger("zoomScale", 100));
    options.SetZoomFactor(static_cast<int32_t>(std::clamp<int64_t>(zoom == 0 ? 100 : zoom, 10, 400)));
    if (view->AttrAsBoolean("tabSelected", /*ADefault=*/false)) FView->SetActive(/*AValue=*/true);
    // Sets an option only when the file names it, so that the others keep the value that inherits
    // from the workbook.
    auto option = [&](const char* AName, void (TdxSpreadSheetTableViewOptions::*ASetter)(TdxDefaultBoolean)) {
      if (view->HasAttr(AName))
        (options.*ASetter)(view->AttrAsBoolean(AName, false) ? TdxDefaultBoolean::bTrue
                                                             : TdxDefaultBoolean::bFalse);
    };
    option("showZeros", &TdxSpreadSheetTableViewOptions::SetZeroValues);
    option("showFormulas", &TdxSpreadSheetTableViewOptions::SetShowFormulas);
    option("showGridLines", &TdxSpreadSheetTableViewOptions::SetGridLines);
    option("showRowColHeaders", &TdxSpreadSheetTableViewOptions::SetHeaders);
    option("rightToLeft", &TdxSpreadSheetTableViewOptions::SetRightToLeftLayout);
    std::string activePane;
    const Node* pane = view->FindChild("pane");
    if (pane != nullptr) {
      activePane = pane->Attr("activePane");
      // The panes are frozen before the selection and the scroll position are set, since both
      // refer to the pane layout.
      ReadPane(*pane, *view);
    }
    for (int32_t i = 0; i < view->Count(); ++i) {
      const Node& selection = *view->Items(i);
      if (!dxSameTextUtf8(selection.LocalName(), "selection")) continue;
      // Without panes the one pane there is is the top-left one, whichever way it is written.
      const std::string pane = selection.Attr("pane");
      if (dxSameTextUtf8(pane, activePane) || (activePane.empty() && dxSameTextUtf8(pane, "topLeft")))
        ReadSelection(selection);
    }
    // The first visible cell last, so that the scroll that showed the selection gives way to it:
    // the sheet's without frozen panes, the scrollable pane's with them.
    const bool frozen = FView->FrozenColumn() >= 0 || FView->FrozenRow() >= 0;
    int32_t topRow = -1;
    const int32_t leftColumn =
        ParseCellReference((frozen && pane != nullptr ? *pane : *view).Attr("topLeftCell"), &topRow);
    // A missing or damaged reference leaves the scroll position alone; both the row and the column
    // must be valid.
    if (leftColumn >= 0 && topRow >= 0) FView->SetFirstScrollableCell(topRow, leftColumn);
  }

  void ReadPane(const Node& APane, const Node& AView) {
    // Only a frozen pane counts panes in cells; a split pane measures in twips and would read
    // as thousands of frozen rows.
    const std::string state = APane.Attr("state");
    if (!dxSameTextUtf8(state, "frozen") && !dxSameTextUtf8(state, "frozenSplit")) return;
    // The file gives the number of frozen columns and rows, the model wants the index of the last
    // one: a split of 2 gives 1, and no split gives -1, which freezes nothing.
    int64_t column = APane.AttrAsInteger("xSplit", 0) - 1, row = APane.AttrAsInteger("ySplit", 0) - 1;
    int32_t topRow = -1;
    const int32_t topColumn = ParseCellReference(AView.Attr("topLeftCell"), &topRow);
    // Frozen cells are counted from the first visible one. With three frozen rows and "A11" at the
    // top, the row index is 2 + 10 = 12, so rows 11 to 13 of the sheet stay in view.
    if (topColumn >= 0 && topRow >= 0) {
      if (column >= 0) column += topColumn;
      if (row >= 0) row += topRow;
    }
    FView->FreezePanes(static_cast<int32_t>(std::clamp<int64_t>(row, -1, dxSpreadSheetMaxRowIndex)),
                       static_cast<int32_t>(std::clamp<int64_t>(column, -1, dxSpreadSheetMaxColumnIndex)));
  }

  void ReadSelection(const Node& ANode) {
    TdxSpreadSheetTableViewSelection& selection = FView->Selection();
    // The file's selection replaces the one a new view starts with, even if no area below turns
    // out to be valid.
    selection.Clear();
    TRect active = cxInvalidRect;
    if (!ParseArea(ANode.Attr("activeCell"), active)) active = cxInvalidRect;
    const std::string sqref = ANode.Attr("sqref");
    size_t start = 0;
    while (start <= sqref.size()) {
      size_t end = sqref.find(' ', start);
      if (end == std::string::npos) end = sqref.size();
      TRect area;
      // Every area is added to those before it and gets the same active cell. Blanks in a row and
      // areas that do not parse are passed over.
      if (end > start && ParseArea(std::string_view(sqref).substr(start, end - start), area))
        selection.Add(area, true, active.Left, active.Top);
      start = end + 1;
    }
  }

  void ReadProtection(const Node& ANode) {
    TdxSpreadSheetSheetProtectionOptions& p = FView->OptionsProtection();
    p.BeginUpdate();
    try {
      // The attributes say what is locked and the options what is allowed, hence the negations.
      // The defaults differ: most changes are forbidden when the attribute is missing, while
      // objects, selecting and, here, sorting are allowed.
      p.SetAllowDeleteColumns(!ANode.AttrAsBoolean("deleteColumns", true));
      p.SetAllowDeleteRows(!ANode.AttrAsBoolean("deleteRows", true));
      p.SetAllowFormatCells(!ANode.AttrAsBoolean("formatCells", true));
      p.SetAllowResizeColumns(!ANode.AttrAsBoolean("formatColumns", true));
      p.SetAllowResizeRows(!ANode.AttrAsBoolean("formatRows", true));
      p.SetAllowInsertColumns(!ANode.AttrAsBoolean("insertColumns", true));
      p.SetAllowInsertRows(!ANode.AttrAsBoolean("insertRows", true));
      p.SetAllowEditHyperlinks(!ANode.AttrAsBoolean("insertHyperlinks", true));
      p.SetAllowEditContainers(!ANode.AttrAsBoolean("objects", false));
      p.SetAllowSelectLockedCells(!ANode.AttrAsBoolean("selectLockedCells", false));
      // The spelling without the final "s" is accepted too, but only when the regular one is
      // absent.
      p.SetAllowSelectUnlockedCells(
          !ANode.AttrAsBoolean("selectUnlockedCells", ANode.AttrAsBoolean("selectUnlockedCell", false)));
      p.SetAllowSort(!ANode.AttrAsBoolean("sort", false));
      // The verifier is set before the sheet is marked as protected, so protection never starts
      // without the password that belongs to it.
      p.SetProtectionInfo(
          ReadProtectionInfo(ANode, "password", "algorithmName", "hashValue", "saltValue", "spinCount"));
      p.SetProtected(ANode.AttrAsBoolean("sheet", false));
    } catch (...) {
      p.EndUpdate();
      throw;
    }
    p.EndUpdate();
  }

 public:
  // A password verifier as the file stores it; none when it names none. A value that does not
  // decode is dropped with a warning: protection stays on, without a password.
  static TdxSpreadSheetProtectionInfoRef ReadProtectionInfo(const Node& ANode, const char* APassword,
                                                            const char* AAlgorithm, const char* AHash,
                                                            const char* ASalt, const char* ASpinCount) {
    try {
      // The newer form with a named algorithm is preferred; the short password hash is used only
      // when no algorithm is given.
      if (ANode.HasAttr(AAlgorithm)) {
        auto info = std::make_shared<TdxSpreadSheetStrongProtectionInfo>();
        info->SetHashAlgorithm(TdxSpreadSheetXLSXHelper::StringToHashAlgorithm(ANode.Attr(AAlgorithm)));
        info->SetHashValueAsString(ANode.AttrAsString(AHash));
        info->SetSaltValueAsString(ANode.AttrAsString(ASalt));
        // The spin count says how many times the hash is repeated when a password is checked. The
        // limit keeps a file from making that check run almost without end.
        info->SetSpinCount(static_cast<int32_t>(std::clamp<int64_t>(
            ANode.AttrAsInteger(ASpinCount, 0), 0, TdxSpreadSheetStrongProtectionInfo::MaxSpinCount)));
        return info;
      }
      if (ANode.HasAttr(APassword)) {
        auto info = std::make_shared<TdxSpreadSheetStandardProtectionInfo>();
        info->SetKeyWordAsString(ANode.AttrAsString(APassword));
        return info;
      }
    } catch (const platform::ConvertException&) {
    }
    // Reached when the element holds no verifier and when a stored value does not decode.
    return nullptr;
  }

 private:
  String FFileName;
  TdxSpreadSheetTableView* FView;      // not owned
  TdxSpreadSheetXLSXReaderRels FRels;  // loaded when a hyperlink or an object needs them
  bool FRelsLoaded = false;
  std::vector<String> FDrawingIds;
  String FLegacyDrawingId;
  // -1 before the first row, so that a row without a number starts at 0.
  int32_t FLastRow = -1;
  TRowAttributes FRowAttributes;      // kept from row to row, as the cells' are
  TCellAttributes FCellAttributes;    // kept from cell to cell, so that their texts keep their room
  std::string FCellValue;             // the text of the cell's value, kept likewise
  bool FRowsHiddenByDefault = false;  // sheetFormatPr's zeroHeight
  bool FCellsLoaded = false;          // a cell was made in bulk
  std::vector<bool> FColumnItems;     // by column: its item was made for a cell loaded in bulk
  // By shared string: the references of cells loaded in bulk not yet added to the string, and
  // the strings that have some (see SetSharedStringByIndex).
  std::vector<int32_t> FPendingStringReferences;
  std::vector<int32_t> FPendingStrings;
  std::vector<std::pair<int32_t, int32_t>> FRowLevels, FColumnLevels;  // index, outline level
  int32_t FFitToPage = -1;  // "fitToPage" of the sheet properties: -1 absent, else 0 or 1
  bool FHasPageSetup = false;
  // The trees of the rules, held back until the cells are there.
  std::vector<std::unique_ptr<Node>> FConditionalFormattingNodes;
};

// Reads the workbook part and drives the rest of the load. It has the parts the sheets depend on
// read first, then sets the workbook's options, reads each sheet as it is listed and finally the
// names and the state of the window.
class TdxSpreadSheetXLSXReaderWorkbookParser : public TdxSpreadSheetXLSXReaderCustomParser {
 public:
  TdxSpreadSheetXLSXReaderWorkbookParser(TdxSpreadSheetXLSXReader* AOwner, String AFileName)
      : TdxSpreadSheetXLSXReaderCustomParser(AOwner), FFileName(std::move(AFileName)) {
    // Loaded on construction, since Execute uses the relationships from its first line.
    FRels.Load(*AOwner, FFileName);
  }

  void Execute() override {
    // The order matters: styles resolve theme colours while they are read, and rich strings
    // compare their fonts with the default font that the styles set. Each of the three parts may
    // be missing.
    if (const auto* theme = FRels.FindByType(dxXLSX::sdxXLSXThemeRelationship))
      ExecuteSubTask(std::make_unique<TdxSpreadSheetXLSXReaderThemeParser>(FReader, theme->FileName));
    if (const auto* styles = FRels.FindByType(dxXLSX::sdxXLSXStylesRelationship))
      ExecuteSubTask(std::make_unique<TdxSpreadSheetXLSXReaderStyleParser>(FReader, styles->FileName));
    if (const auto* strings = FRels.FindByType(dxXLSX::sdxXLSXSharedStringsRelationship))
      ExecuteSubTask(
          std::make_unique<TdxSpreadSheetXLSXReaderSharedStringParser>(FReader, strings->FileName));

    std::unique_ptr<TdxSpreadSheetXMLDocument> document = FReader->ReadXML(FFileName);
    const Node* root = document->Root();
    if (root == nullptr) return;
    // The options come before the sheets because the date system, among them, affects how contents
    // are read.
    ReadWorkbookProperties(*root);
    if (const Node* sheets = root->FindChild("sheets")) {
      TdxSpreadSheetCustomFilerProgressHelper& progress = FReader->ProgressHelper();
      progress.BeginStage(sheets->Count());
      for (int32_t i = 0; i < sheets->Count(); ++i) {
        FLocalSheets.push_back(nullptr);  // a skipped sheet keeps its position
        ReadSheet(*sheets->Items(i));
        progress.NextTask();
      }
      progress.EndStage();
    }
    // Names are read after all sheets, since they may refer to any of them and can be bound to
    // one.
    if (const Node* names = root->FindChild("definedNames")) {
      FReader->UseFileFormulaSyntax();  // the options read above brought the user's back
      TdxSpreadSheetCustomFilerProgressHelper& progress = FReader->ProgressHelper();
      progress.BeginStage(names->Count());
      for (int32_t i = 0; i < names->Count(); ++i) {
        ReadDefinedName(*names->Items(i));
        progress.NextTask();
      }
      progress.EndStage();
    }
    if (const Node* views = root->FindChild("bookViews"))
      if (const Node* view = views->FindChild("workbookView")) {
        TdxCustomSpreadSheet& book = *SpreadSheet();
        const int64_t active = view->AttrAsInteger("activeTab", book.ActiveSheetIndex());
        if (active >= 0 && active < book.SheetCount()) book.SetActiveSheetIndex(static_cast<int32_t>(active));
        book.OptionsView().SetHorizontalScrollBar(view->AttrAsBoolean("showHorizontalScroll", true));
        book.OptionsView().SetVerticalScrollBar(view->AttrAsBoolean("showVerticalScroll", true));
      }
  }

 private:
  void ReadWorkbookProperties(const Node& ARoot) {
    TdxCustomSpreadSheet& book = *SpreadSheet();
    // Both branches set every option. Otherwise a file without the element would leave the
    // workbook with the settings it had before the load.
    if (const Node* calc = ARoot.FindChild("calcPr")) {
      book.OptionsBehavior().SetIterativeCalculationMaxCount(
          static_cast<int32_t>(std::clamp<int64_t>(calc->AttrAsInteger("iterateCount", 100), 0, 32767)));
      book.OptionsBehavior().IterativeCalculation = calc->AttrAsBoolean("iterate", false);
      book.OptionsView().SetR1C1Reference(dxSameTextUtf8(calc->Attr("refMode"), "R1C1"));
    } else {
      book.OptionsBehavior().IterativeCalculation = false;
      book.OptionsBehavior().SetIterativeCalculationMaxCount(100);
      book.OptionsView().SetR1C1Reference(false);
    }
    const Node* properties = ARoot.FindChild("workbookPr");
    book.OptionsView().SetDateTimeSystem(properties != nullptr && properties->AttrAsBoolean("date1904", false)
                                             ? TdxSpreadSheetDateTimeSystem::dts1904
                                             : TdxSpreadSheetDateTimeSystem::dts1900);
    TdxSpreadSheetWorkbookProtectionOptions& protection = book.OptionsProtection();
    protection.BeginUpdate();
    try {
      // Earlier protection is cleared first, so a file without a protection element ends
      // unprotected.
      protection.SetProtected(false);
      protection.SetProtectionInfo(nullptr);
      if (const Node* node = ARoot.FindChild("workbookProtection")) {
        const bool locked = node->AttrAsBoolean("lockStructure", false);
        protection.SetAllowChangeStructure(!locked);
        TdxSpreadSheetProtectionInfoRef info = TdxSpreadSheetXLSXReaderWorksheetParser::ReadProtectionInfo(
            *node, "workbookPassword", "workbookAlgorithmName", "workbookHashValue", "workbookSaltValue",
            "workbookSpinCount");
        protection.SetProtectionInfo(info);
        // An empty element, which some programs write into every file, protects nothing.
        protection.SetProtected(locked || node->AttrAsBoolean("lockWindows", false) || info != nullptr);
      }
    } catch (...) {
      protection.EndUpdate();
      throw;
    }
    protection.EndUpdate();
  }

  void ReadSheet(const Node& ANode) {
    const std::string* idText = ANode.FindAttrNs("id", dxXLSX::sdxXLSXRelsNamespace);
    const String id = idText ? platform::FromUtf8(*idText) : String();
    const TdxSpreadSheetXLSXReaderRels::TItem* item = FRels.Find(id);
    // A sheet whose part cannot be found is reported and left out; its place in FLocalSheets stays
    // null, so the numbers of the following sheets do not shift.
    if (item == nullptr) {
      DoErrorFmt(platform::GetResourceString(sdxErrorInvalidRelationshipId), {id}, MT::ssmtError);
      return;
    }
    if (!dxSameTextUtf8(item->FileType, dxXLSX::sdxXLSXWorksheetRelationship))
      return;  // chart sheets and the like
    // Two sheets of one name would otherwise land in one sheet.
    String caption = ANode.AttrAsString("name");
    if (!caption.empty() && SpreadSheet()->GetSheetByName(caption) != nullptr) {
      // "Sales" becomes "Sales (2)", then "Sales (3)" if that exists too. The name is cut to 25
      // characters so that the suffix still fits into the 31 that a sheet name may have.
      const String base = caption.substr(0, 25);
      for (int32_t k = 2; SpreadSheet()->GetSheetByName(caption) != nullptr; ++k)
        caption = base + u" (" + platform::IntToStr(k) + u")";
    }
    TdxSpreadSheetTableView* view = FReader->AddTableView(caption);
    if (view == nullptr) return;
    // Replaces the null that Execute put there for this sheet.
    FLocalSheets.back() = view;
    if (dxSameTextUtf8(ANode.Attr("state"), "hidden")) view->SetVisible(false);
    ExecuteSubTask(std::make_unique<TdxSpreadSheetXLSXReaderWorksheetParser>(FReader, item->FileName, view));
  }

  // A name bound to a sheet the file does not have still keeps its reference, workbook-wide. A
  // name the model refuses (a caption that is no name, a reference that does not parse) costs
  // only itself.
  void ReadDefinedName(const Node& ANode) {
    TdxSpreadSheetTableView* scope = nullptr;
    if (ANode.HasAttr("localSheetId")) {
      const std::string id = ANode.Attr("localSheetId");
      // The id is the position among the listed sheets, counting those that were skipped, which is
      // why FLocalSheets is used and not the workbook's own list.
      const int64_t index = ANode.AttrAsInteger("localSheetId", -1);
      if (index >= 0 && index < static_cast<int64_t>(FLocalSheets.size()))
        scope = FLocalSheets[static_cast<size_t>(index)];
      if (scope == nullptr)
        DoErrorFmt(platform::GetResourceString(sdxErrorInvalidSheetId), {platform::FromUtf8(id)},
                   MT::ssmtWarning);
    }
    const String caption = ANode.AttrAsString("name");
    if (caption.empty()) return;  // nothing could ever refer to it
    const String reference = platform::FromUtf8(ANode.Text());
    // The print area and titles belong to the sheet's print settings; one that is no list of
    // areas (a formula, a deleted reference) stays an ordinary name, so nothing is lost.
    auto* scopeView = dynamic_cast<TdxSpreadSheetTableView*>(scope);
    if (SameTextAscii(caption, u"_xlnm.Print_Area") &&
        TdxSpreadSheetPrintAreasHelper::ImportPrintArea(*SpreadSheet(), scopeView, reference))
      return;
    if (SameTextAscii(caption, u"_xlnm.Print_Titles") &&
        TdxSpreadSheetPrintAreasHelper::ImportPrintTitles(*SpreadSheet(), scopeView, reference))
      return;
    try {
      SpreadSheet()->DefinedNames().AddOrSet(caption, reference, scope);
    } catch (const EdxSpreadSheetReaderError&) {
      // The reader's own error must end the load, so it is let through ahead of the wider handler,
      // which turns a refusal by the model into a warning.
      throw;
    } catch (const EdxSpreadSheetError& e) {
      DoError(e.Message(), MT::ssmtWarning);
    }
  }

  String FFileName;
  TdxSpreadSheetXLSXReaderRels FRels;
  std::vector<TdxSpreadSheetTableView*> FLocalSheets;  // by position among "sheets"; not owned
};

// --- TdxSpreadSheetXLSXReader -------------------------------------------------------------

bool& TdxSpreadSheetXLSXReader::LoadCellsInBulk() {
  // One switch per thread, on by default. It is returned by reference, so a caller can turn bulk
  // loading off for the loads of its own thread.
  static thread_local bool bulk = true;
  return bulk;
}

TdxSpreadSheetXLSXReader::TdxSpreadSheetXLSXReader(TdxCustomSpreadSheet* ASpreadSheet,
                                                   platform::Stream& AStream)
    : TdxSpreadSheetCustomPackedReader(ASpreadSheet, AStream), FFormulasRefs(this, ASpreadSheet) {
  // The message texts are registered before the first message can be needed.
  RegisterSpreadSheetFormatTexts();
}

TdxSpreadSheetXLSXReader::~TdxSpreadSheetXLSXReader() { ReleaseHandles(); }

// Empties the lists and thereby gives back the references the reader held. What the loaded cells
// and styles refer to stays alive through their own references.
void TdxSpreadSheetXLSXReader::ReleaseHandles() {
  FBorders.clear();
  FFills.clear();
  FFonts.clear();
  FFormats.clear();
  FStyles.clear();
  FConditionalFormattingStyles.clear();
  FSharedStrings.clear();
}

std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> TdxSpreadSheetXLSXReader::CreateProgressHelper() {
  return std::make_unique<TdxSpreadSheetCustomFilerProgressHelper>(this, 5);
}

// Made at the first use from the workbook's default font and then kept. The styles must therefore
// have been read by then; a later change of the default font has no effect on it.
TdxSpreadSheetExcelColumnWidthHelper& TdxSpreadSheetXLSXReader::ColumnWidthHelper() {
  if (!FColumnWidthHelper) {
    TdxSpreadSheetColumnWidthFont font;
    if (TdxSpreadSheetFontHandle* defaultFont = SpreadSheet()->DefaultCellStyle().Font().GetHandle()) {
      font.Name = defaultFont->Name;
      // A size that is not positive would give no usable digit width, so 11 points stand in for
      // it.
      font.Size = defaultFont->Size > 0 ? defaultFont->Size : 11;
    }
    FColumnWidthHelper = dxCreateColumnWidthHelper(font);
  }
  return *FColumnWidthHelper;
}

int32_t TdxSpreadSheetXLSXReader::ColumnWidthToPixels(double AWidth) {
  // The program that wrote the file decides how a width in characters becomes pixels, since the
  // two rules round differently. ReadData sets the flag before any sheet is read.
  if (!FWrittenByLibreOffice) return ColumnWidthHelper().WidthToPixels(AWidth);
  if (!FTwipsDigitWidths)
    FTwipsDigitWidths = std::make_unique<TdxSpreadSheetTwipsDigitColumnWidths>(ColumnWidthHelper().Font());
  return FTwipsDigitWidths->CharsToPixels(AWidth);
}

// Follows the package's relationships to the document properties and looks at the application
// named there. A missing or external part, or one without the element, simply means no.
bool TdxSpreadSheetXLSXReader::IsWrittenByLibreOffice() {
  TdxSpreadSheetXLSXReaderRels rels;
  rels.Load(*this, String());
  const TdxSpreadSheetXLSXReaderRels::TItem* item =
      rels.FindByType(dxXLSX::sdxXLSXExtendedPropertiesRelationship);
  if (item == nullptr || item->External || !FileExists(item->FileName)) return false;
  std::unique_ptr<TdxSpreadSheetXMLDocument> properties;
  try {
    properties = ReadXML(item->FileName);
  } catch (const platform::Exception&) {
    return false;  // damaged properties cost the file nothing but its producer's rules
  }
  const TdxSpreadSheetXMLNode* root = properties ? properties->Root() : nullptr;
  const TdxSpreadSheetXMLNode* application = root != nullptr ? root->FindChild("Application") : nullptr;
  // Only the beginning is compared, because the version follows the name.
  return application != nullptr && application->Text().starts_with("LibreOffice");
}

std::string TdxSpreadSheetXLSXReader::ContentType(const String& APartName) {
  if (!FContentIndexLoaded) {
    // Set before the attempt, so a package without the part, or with a damaged one, is not
    // searched again at each call.
    FContentIndexLoaded = true;
    if (FileExists(u"[Content_Types].xml")) {
      std::unique_ptr<TdxSpreadSheetXMLDocument> document = ReadXML(u"[Content_Types].xml");
      if (const Node* root = document->Root())
        for (int32_t i = 0; i < root->Count(); ++i) {
          const Node& item = *root->Items(i);
          // Only the entries for single parts are indexed. Defaults given by file extension are
          // not, so a part covered by one alone gets an empty type.
          if (dxSameTextUtf8(item.LocalName(), "Override"))
            FContentIndex[LowerAscii(item.AttrAsString("PartName"))] = item.Attr("ContentType");
        }
    }
  }
  auto it = FContentIndex.find(LowerAscii(APartName));
  return it == FContentIndex.end() ? std::string() : it->second;
}

// Finds the main part through the package's relationships and then checks what kind of document it
// is, as text documents and presentations use the same relationship. It needs no workbook, so it
// also serves to recognise a file before it is opened.
bool TdxSpreadSheetXLSXReader::GetWorkbookFileName(String& AFileName) {
  TdxSpreadSheetXLSXReaderRels rels;
  rels.Load(*this, String());
  const TdxSpreadSheetXLSXReaderRels::TItem* item =
      rels.FindByType(dxXLSX::sdxXLSXOfficeDocumentRelationship);
  if (item == nullptr) return false;
  // Part names in the content types start with a slash, the names of the relationships here do
  // not: "xl/workbook.xml" is looked up as "/xl/workbook.xml".
  std::string type = ContentType(u"/" + item->FileName);
  std::transform(type.begin(), type.end(), type.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  // A workbook or a template is accepted, and so is a part whose type is not stated; other types
  // are refused.
  if (!type.empty() && type.find("spreadsheetml.sheet.main") == std::string::npos &&
      type.find("spreadsheetml.template.main") == std::string::npos)
    return false;
  AFileName = item->FileName;
  return true;
}

// Replaces the workbook's live settings by freshly made ones, keeping only its date system.
// Everything that parses formulas until the settings are restored sees the file's syntax. It has
// to be called again whenever something has brought the user's settings back.
void TdxSpreadSheetXLSXReader::UseFileFormulaSyntax() {
  TdxSpreadSheetControlFormatSettings& settings = SpreadSheet()->FormatSettings();
  TdxSpreadSheetFormatSettings file;
  file.DateTimeSystem = settings.DateTimeSystem;
  settings.Assign(file);
}

void TdxSpreadSheetXLSXReader::ReadData() {
  // Whatever happens, the workbook ends with the settings of its user and its own options.
  struct TRestoreSettings {
    TdxCustomSpreadSheet* Book;
    ~TRestoreSettings() { Book->FormatSettings().UpdateSettings(); }
  } restore{SpreadSheet()};
  UseFileFormulaSyntax();
  try {
    String workbook;
    // A package without a workbook part is reported as an error before anything in the model is
    // touched.
    if (!GetWorkbookFileName(workbook)) {
      DoError(platform::GetResourceString(sdxErrorInvalidDocumentType), MT::ssmtError);
      return;
    }
    // Determined before the sheets are read, since every column width depends on it.
    FWrittenByLibreOffice = IsWrittenByLibreOffice();
    ExecuteSubTask(std::make_unique<TdxSpreadSheetXLSXReaderWorkbookParser>(this, workbook));
    UseFileFormulaSyntax();
    for (auto& [target, link] : FHyperlinks) {
      try {
        // All sheets and names exist now, so a target inside the workbook can be resolved. A link
        // that refuses its target costs a warning and the loop goes on.
        link->SetValue(target);
      } catch (const EdxSpreadSheetError& e) {
        DoError(e.Message(), MT::ssmtWarning);
      }
    }
    FHyperlinks.clear();
    // Runs last because a formula may refer to any sheet or name; until then the cells show the
    // values stored in the file.
    FFormulasRefs.ResolveReferences();
  } catch (const EdxSpreadSheetError&) {
    // Errors of the spreadsheet itself already have the right type and go on unchanged; the
    // handler below is for those of the platform underneath.
    throw;
  } catch (const platform::Exception& e) {
    // A damaged part (malformed XML, an entry over the size limits, a broken archive) ends the
    // read with the reader's own error, so callers see one kind of failure.
    throw EdxSpreadSheetReaderError(e.Message());
  }
}

// Completes the shared formulas, then leaves the parsing of all texts to the base class. After
// that the list is emptied, so nothing keeps pointing at the cells.
void TdxSpreadSheetXLSXFormulaAsTextInfoList::ResolveReferences() {
  // The cells of a shared group take their master's text, written for the master's cell; the
  // master may stand anywhere in the sheet, so all masters are known first.
  std::map<std::pair<const TdxSpreadSheetTableView*, int64_t>, const TdxSpreadSheetXLSXFormulaAsTextInfo*>
      masters;
  for (const std::unique_ptr<TdxSpreadSheetFormulaAsTextInfo>& item : FItems) {
    const auto& info = static_cast<const TdxSpreadSheetXLSXFormulaAsTextInfo&>(*item);
    // A group is known by its sheet together with its index, because each sheet numbers its groups
    // afresh. The entry that has a text is the master; if there are several, the last one counts.
    if (info.InSharedGroup && !info.Formula.empty()) masters[{info.View, info.SharedIndex}] = &info;
  }
  for (const std::unique_ptr<TdxSpreadSheetFormulaAsTextInfo>& item : FItems) {
    auto& info = static_cast<TdxSpreadSheetXLSXFormulaAsTextInfo&>(*item);
    // Passes over ordinary formulas, masters, which have their own text, and entries that have no
    // cell.
    if (!info.InSharedGroup || !info.Formula.empty() || info.Cell == nullptr) continue;
    auto it = masters.find({info.View, info.SharedIndex});
    if (it == masters.end()) {
      // A shared formula whose master is missing: the cell keeps the value the file gave.
      Reader()->DoErrorFmt(platform::GetResourceString(sdxErrorInvalidFormula),
                           {String(u"#" + platform::IntToStr(info.SharedIndex))}, MT::ssmtWarning);
      continue;
    }
    // The text goes over together with its anchor. If the master in B1 holds "=A1*2", the cell in
    // B2 gets the same text and B1's anchor, so relative references can be read from the place
    // they were written for.
    info.Formula = it->second->Formula;
    info.Anchor = it->second->Anchor;
  }
  TdxSpreadSheetFormulaAsTextInfoList::ResolveReferences();
  Clear();
}
