#include "spreadsheet/formats/ODSFormula.h"

#include <algorithm>

#include "spreadsheet/formats/FormatTexts.h"
#include "spreadsheet/formats/ODSHelper.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetCustomFiler.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetTypes.h"
#include "spreadsheet/model/SpreadSheetUtils.h"

namespace {

bool IsLetter(Char C) { return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z'); }
bool IsDigit(Char C) { return C >= u'0' && C <= u'9'; }

// One side of a bracketed reference.
struct TPart {
  String Sheet;
  bool HasSheet = false;
  bool RefError = false;  // the producer's mark of a reference that was deleted
  int32_t Column = -1, Row = -1;
  bool AbsoluteColumn = false, AbsoluteRow = false;
};

// A name, quoted ('My Sheet', a doubled quote mark standing for one) or bare up to ".", ":" or
// "#". False for an unclosed quote.
bool ScanName(StringView AText, size_t& AAt, String& AName, bool& AQuoted) {
  AName.clear();
  AQuoted = AAt < AText.size() && (AText[AAt] == u'\'' || AText[AAt] == u'"');
  if (AQuoted) {
    const Char quote = AText[AAt++];
    for (;;) {
      if (AAt >= AText.size()) return false;
      if (AText[AAt] == quote) {
        if (AAt + 1 < AText.size() && AText[AAt + 1] == quote) {
          AName += quote;
          AAt += 2;
          continue;
        }
        ++AAt;
        return true;
      }
      AName += AText[AAt++];
    }
  }
  while (AAt < AText.size() && AText[AAt] != u'.' && AText[AAt] != u':' && AText[AAt] != u'#')
    AName += AText[AAt++];
  return true;
}

// "$A$1", "A1", "$A", "12": the column by its letters and the row by its digits.
bool ReadCell(StringView AText, TPart& APart) {
  size_t at = 0;
  if (AText.find(u"#REF!") != StringView::npos) {
    APart.RefError = true;
    return true;
  }
  if (at < AText.size() && AText[at] == u'$') {
    APart.AbsoluteColumn = true;
    ++at;
  }
  int64_t column = -1;
  const size_t letters = at;
  while (at < AText.size() && IsLetter(AText[at])) {
    const Char c = static_cast<Char>(AText[at++] & ~0x20);
    column = std::min<int64_t>((column + 1) * 26 + (c - u'A'), int64_t{dxSpreadSheetMaxColumnCount});
  }
  if (at == letters) {
    if (APart.AbsoluteColumn) {  // a "$" before the row digits
      APart.AbsoluteColumn = false;
      APart.AbsoluteRow = true;
    }
  } else if (at < AText.size() && AText[at] == u'$') {
    APart.AbsoluteRow = true;
    ++at;
  }
  int64_t row = 0;
  const size_t digits = at;
  while (at < AText.size() && IsDigit(AText[at]))
    row = std::min<int64_t>(row * 10 + (AText[at++] - u'0'), int64_t{dxSpreadSheetMaxRowCount} + 1);
  if (at != AText.size() || (letters == at && digits == at)) return false;
  if (column > dxSpreadSheetMaxColumnIndex) return false;
  if (digits != at && (row < 1 || row > dxSpreadSheetMaxRowCount)) return false;
  APart.Column = static_cast<int32_t>(column);
  APart.Row = digits != at ? static_cast<int32_t>(row - 1) : -1;
  if (APart.Column < 0) APart.AbsoluteColumn = false;
  return true;
}

bool ReadPart(StringView AText, size_t& AAt, TPart& APart) {
  if (AAt < AText.size() && AText[AAt] == u'$') ++AAt;
  String name;
  bool quoted = false;
  if (!ScanName(AText, AAt, name, quoted)) return false;
  if (AAt < AText.size() && AText[AAt] == u'#') return false;  // another file's sheet
  size_t end = AText.find(u':', AAt);
  if (end == StringView::npos) end = AText.size();
  if (AAt < AText.size() && AText[AAt] == u'.') {
    APart.Sheet = name;
    APart.HasSheet = !name.empty() || quoted;
    if (name.find(u"#REF!") != String::npos) APart.RefError = true;
    ++AAt;
    if (!ReadCell(AText.substr(AAt, end - AAt), APart)) return false;
  } else {
    // No sheet part at all: the name was the cell.
    if (quoted || !ReadCell(name, APart)) return false;
  }
  AAt = end;
  return true;
}

bool ReadParts(StringView AText, TPart& AFirst, TPart& ASecond, bool& AArea) {
  size_t at = 0;
  if (!ReadPart(AText, at, AFirst)) return false;
  AArea = at < AText.size() && AText[at] == u':';
  if (AArea) {
    ++at;
    if (!ReadPart(AText, at, ASecond)) return false;
  }
  return at == AText.size();
}

String QuoteSheet(const String& AName) {
  String result = u"'";
  for (Char c : AName) {
    if (c == u'\'') result += u'\'';
    result += c;
  }
  return result + u"'!";
}

String PartText(const TPart& APart) {
  String result;
  if (APart.Column >= 0) {
    if (APart.AbsoluteColumn) result += u'$';
    String letters;
    for (int64_t index = APart.Column;; index = index / 26 - 1) {
      letters.insert(letters.begin(), static_cast<Char>(u'A' + index % 26));
      if (index <= 25) break;
    }
    result += letters;
  }
  if (APart.Row >= 0) {
    if (APart.AbsoluteRow) result += u'$';
    result += platform::IntToStr(static_cast<int64_t>(APart.Row) + 1);
  }
  return result;
}

bool IsCell(const TPart& APart) { return APart.Column >= 0 && APart.Row >= 0; }

}  // namespace

bool TdxSpreadSheetODSFormula::ConvertReference(StringView AText, String& AResult) {
  // The producer's mark of a reference whose cells were deleted, on either side.
  if (AText.find(u"#REF!") != StringView::npos) {
    AResult = u"#REF!";
    return true;
  }
  TPart first, second;
  bool area = false;
  if (!ReadParts(AText, first, second, area)) return false;
  if (first.RefError || (area && second.RefError)) {
    AResult = u"#REF!";
    return true;
  }
  AResult = first.HasSheet ? QuoteSheet(first.Sheet) : String();
  if (!area) {
    if (!IsCell(first)) return false;
    AResult += PartText(first);
    return true;
  }
  // An area whose corners name two sheets stands in every sheet from the first to the last,
  // written "'First:Last'!".
  if (second.HasSheet && !first.HasSheet) return false;
  if (second.HasSheet && !dxSpreadSheetSameText(first.Sheet, second.Sheet))
    AResult = QuoteSheet(first.Sheet + u":" + second.Sheet);
  const bool cells = IsCell(first) && IsCell(second);
  const bool columns = first.Row < 0 && second.Row < 0 && first.Column >= 0 && second.Column >= 0;
  const bool rows = first.Column < 0 && second.Column < 0 && first.Row >= 0 && second.Row >= 0;
  if (!cells && !columns && !rows) return false;
  AResult += PartText(first) + u":" + PartText(second);
  return true;
}

bool TdxSpreadSheetODSFormula::ParseArea(StringView AText, String& ASheet, TRect& AArea) {
  TPart first, second;
  bool area = false;
  if (!ReadParts(AText, first, second, area) || first.RefError || second.RefError) return false;
  if (!area) second = first;
  auto bounds = [](int32_t AFirst, int32_t ASecond, int32_t ALast, int32_t& AFrom, int32_t& ATo) {
    if (AFirst < 0 && ASecond < 0) {
      AFrom = 0;
      ATo = ALast;
      return true;
    }
    if (AFirst < 0 || ASecond < 0) return false;
    AFrom = std::min(AFirst, ASecond);
    ATo = std::max(AFirst, ASecond);
    return true;
  };
  if (first.Column < 0 && first.Row < 0) return false;
  if (!bounds(first.Column, second.Column, dxSpreadSheetMaxColumnIndex, AArea.Left, AArea.Right) ||
      !bounds(first.Row, second.Row, dxSpreadSheetMaxRowIndex, AArea.Top, AArea.Bottom))
    return false;
  ASheet = first.Sheet;
  return true;
}

String TdxSpreadSheetODSFormula::Convert(StringView AText, const TdxSpreadSheetFormatSettings& ASettings) {
  size_t at = 0;
  if (AText.substr(0, 4) == u"of:=")
    at = 4;
  else if (AText.substr(0, 6) == u"oooc:=")
    at = 6;
  else
    return String();
  const String listSeparator(1, ASettings.ListSeparator());
  const String arraySeparator(1, ASettings.ArraySeparator);
  const String& unionOperator = ASettings.Operation(TdxSpreadSheetFormulaOperation::opUnion);
  const String& isectOperator = ASettings.Operation(TdxSpreadSheetFormulaOperation::opIsect);
  String result = u"=";
  int32_t arrayDepth = 0;
  while (at < AText.size()) {
    const Char c = AText[at];
    if (c == u'"') {
      const size_t start = at++;
      for (;;) {
        if (at >= AText.size()) return String();
        if (AText[at++] != u'"') continue;
        if (at < AText.size() && AText[at] == u'"') {
          ++at;
          continue;
        }
        break;
      }
      result.append(AText.substr(start, at - start));
    } else if (c == u'[') {
      // The closing bracket, past any quoted name that holds one.
      size_t end = at + 1;
      Char quote = 0;
      for (; end < AText.size(); ++end) {
        const Char e = AText[end];
        if (quote != 0) {
          if (e == quote) quote = 0;
        } else if (e == u'\'' || e == u'"') {
          quote = e;
        } else if (e == u']') {
          break;
        }
      }
      if (end >= AText.size()) return String();
      String reference;
      if (!ConvertReference(AText.substr(at + 1, end - at - 1), reference)) return String();
      result += reference;
      at = end + 1;
    } else if (c == u'#') {
      // An error constant ("#N/A", "#DIV/0!", "#NAME?") passes as it stands.
      const size_t start = at++;
      while (at < AText.size() && (IsLetter(AText[at]) || IsDigit(AText[at]) || AText[at] == u'/')) ++at;
      if (at < AText.size() && (AText[at] == u'!' || AText[at] == u'?')) ++at;
      result.append(AText.substr(start, at - start));
    } else if (IsDigit(c) || (c == u'.' && at + 1 < AText.size() && IsDigit(AText[at + 1]))) {
      while (at < AText.size()) {
        const Char d = AText[at];
        if (IsDigit(d)) {
          result += d;
        } else if (d == u'.') {
          result += ASettings.DecimalSeparator();
        } else if ((d == u'E' || d == u'e') && at + 1 < AText.size() &&
                   (IsDigit(AText[at + 1]) || AText[at + 1] == u'+' || AText[at + 1] == u'-')) {
          result += d;
          result += AText[++at];
        } else {
          break;
        }
        ++at;
      }
    } else if (IsLetter(c) || c == u'_') {
      const size_t start = at;
      while (at < AText.size() &&
             (IsLetter(AText[at]) || IsDigit(AText[at]) || AText[at] == u'_' || AText[at] == u'.'))
        ++at;
      StringView name = AText.substr(start, at - start);
      // Functions that came after the common set carry their maker's prefix in the file.
      for (StringView prefix : {StringView(u"COM.MICROSOFT."), StringView(u"ORG.OPENOFFICE.")})
        if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix)
          name.remove_prefix(prefix.size());
      result.append(name);
    } else if (c == u'{') {
      ++arrayDepth;
      result += c;
      ++at;
    } else if (c == u'}') {
      arrayDepth = std::max(arrayDepth - 1, 0);
      result += c;
      ++at;
    } else if (c == u';') {
      result += listSeparator;
      ++at;
    } else if (c == u'|' && arrayDepth > 0) {
      result += arraySeparator;
      ++at;
    } else if (c == u'~') {
      result += unionOperator;
      ++at;
    } else if (c == u'!') {
      result += isectOperator;
      ++at;
    } else if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
      // Blanks beside an operator, a separator or a parenthesis stay as typed. Between two
      // operands the engine would read them as an intersection, which this syntax writes "!":
      // there they are dropped, as are tabs.
      size_t end = at;
      while (end < AText.size() &&
             (AText[end] == u' ' || AText[end] == u'\t' || AText[end] == u'\r' || AText[end] == u'\n'))
        ++end;
      static constexpr StringView kBreaks = u";()+-*/^&=<>%~{}|";
      const bool afterBreak = !result.empty() && result.back() != u' ' &&
                              ASettings.BreakChars.find(result.back()) != String::npos;
      const bool beforeBreak = end < AText.size() && kBreaks.find(AText[end]) != StringView::npos;
      if (!result.empty() && (afterBreak || beforeBreak))
        for (size_t i = at; i < end; ++i)
          if (AText[i] != u'\t') result += AText[i];
      at = end;
    } else {
      result += c;
      ++at;
    }
  }
  return result;
}

void TdxSpreadSheetODSFormulaAsTextInfoList::ResolveInfo(TdxSpreadSheetFormulaAsTextInfo& AInfo,
                                                         TdxSpreadSheetFormulaParser& AParser) {
  try {
    AInfo.ResolveReferences(AParser);
  } catch (const EdxSpreadSheetReaderError&) {
    throw;
  } catch (const EdxSpreadSheetError&) {
    FFiler->DoErrorFmt(platform::GetResourceString(sdxODSErrorInvalidFormula), {AInfo.Formula},
                       TdxSpreadSheetMessageType::ssmtWarning);
  }
}
