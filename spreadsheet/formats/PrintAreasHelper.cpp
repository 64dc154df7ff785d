/*
 * Translates print settings to and from the texts that files store. Header and footer texts are
 * joined from, or split into, three sections by a single scan for codes. Print areas and titles
 * are built as absolute references from the sheet's zero-based rectangles. On import ParseAreas
 * splits the list and finds the sheet, ParseArea and ParseEnd read each range, and the sheet is
 * touched only after the whole text has parsed.
 */
#include "spreadsheet/formats/PrintAreasHelper.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

// --- header and footer ----------------------------------------------------------------------

String TdxSpreadSheetHeaderFooterHelper::Build(
    const TdxSpreadSheetTableViewOptionsPrintHeaderFooterText& AText) {
  String result;
  // Section texts go out as they are, with no ampersand doubled, because Parse likewise leaves
  // "&&" and other codes in them. "Top", an empty centre and "&P" give "&LTop&R&P".
  if (!AText.LeftSection().empty()) result += u"&L" + AText.LeftSection();
  if (!AText.CenterSection().empty()) result += u"&C" + AText.CenterSection();
  if (!AText.RightSection().empty()) result += u"&R" + AText.RightSection();
  return result;
}

void TdxSpreadSheetHeaderFooterHelper::Parse(TdxSpreadSheetTableViewOptionsPrintHeaderFooterText& AText,
                                             const String& ACodedText) {
  // An optional tells a section that was never named, which keeps its old text, from one named
  // without text, which is cleared.
  std::optional<String> sections[3];
  size_t current = 1;
  size_t start = 0;
  // Adds the text since the last code to the current section. A section named twice collects both
  // pieces: "&La&Cb&Lc" gives "ac" on the left and "b" in the centre.
  auto flush = [&](size_t AEnd) {
    if (AEnd > start || sections[current].has_value())
      sections[current] = sections[current].value_or(String()) + ACodedText.substr(start, AEnd - start);
  };
  for (size_t i = 0; i < ACodedText.size(); ++i) {
    // A lone ampersand at the very end starts no code and stays in the text.
    if (ACodedText[i] != u'&' || i + 1 >= ACodedText.size()) continue;
    const Char code = ACodedText[i + 1];
    // Section codes are upper case only, so "&l" counts as another code.
    const size_t section = code == u'L' ? 0 : code == u'C' ? 1 : code == u'R' ? 2 : 3;
    if (section == 3) {
      // Skipping the second character matters for "&&L": otherwise its second ampersand would be
      // read with the L as a section code.
      ++i;  // "&&" and every other code stay in the text as they are
      continue;
    }
    flush(i);
    current = section;
    if (!sections[current].has_value()) sections[current] = String();
    start = i + 2;
    ++i;
  }
  flush(ACodedText.size());
  if (sections[0]) AText.SetLeftSection(*sections[0]);
  if (sections[1]) AText.SetCenterSection(*sections[1]);
  if (sections[2]) AText.SetRightSection(*sections[2]);
}

// --- print areas ------------------------------------------------------------------------------

namespace {

String QuotedSheetName(const String& ACaption) {
  String result = u"'";
  for (Char c : ACaption) {
    // An apostrophe in the name is doubled, as it would otherwise end the quoted part: It's
    // becomes 'It''s'!. ParseAreas undoes this.
    if (c == u'\'') result += u'\'';
    result += c;
  }
  return result + u"'!";
}

String AbsoluteColumn(int32_t AColumn) {
  // Clamping keeps the reference on the sheet: an index past the end names the last column.
  return u"$" + dxSpreadSheetColumnName(std::clamp(AColumn, 0, dxSpreadSheetMaxColumnIndex));
}

String AbsoluteRow(int32_t ARow) {
  // Indexes count from 0 and references from 1, so row 0 is written as "$1".
  return u"$" + platform::IntToStr(static_cast<int64_t>(std::clamp(ARow, 0, dxSpreadSheetMaxRowIndex)) + 1);
}

String AreaText(const String& ASheet, const TRect& AArea) {
  String text = ASheet + AbsoluteColumn(AArea.Left) + AbsoluteRow(AArea.Top);
  // An area of one cell is written as a single reference, without a colon.
  if (AArea.Right != AArea.Left || AArea.Bottom != AArea.Top)
    text += u":" + AbsoluteColumn(AArea.Right) + AbsoluteRow(AArea.Bottom);
  return text;
}

// One end of an area: a column, a row or both, each with an optional "$". Absent parts are -1.
bool ParseEnd(StringView AText, int32_t& AColumn, int32_t& ARow) {
  size_t at = 0;
  AColumn = ARow = -1;
  if (at < AText.size() && AText[at] == u'$') ++at;
  int64_t column = 0;
  const size_t letters = at;
  // Letters are digits of base 26 running from 1 to 26, and 0x20 folds them to lower case. "AB" is
  // 1 * 26 + 2 = 28, hence index 27. A fourth letter is left over and fails the end check below.
  while (at < AText.size() && at - letters < 3 &&
         ((AText[at] >= u'A' && AText[at] <= u'Z') || (AText[at] >= u'a' && AText[at] <= u'z')))
    column = column * 26 + ((AText[at++] | 0x20) - u'a' + 1);
  if (at > letters) {
    if (column - 1 > dxSpreadSheetMaxColumnIndex) return false;
    AColumn = static_cast<int32_t>(column - 1);
    if (at < AText.size() && AText[at] == u'$') ++at;
  }
  int64_t row = 0;
  const size_t digits = at;
  // Eight digits at most, so the sum cannot overflow; a ninth is left over and refuses the text.
  while (at < AText.size() && at - digits < 8 && AText[at] >= u'0' && AText[at] <= u'9')
    row = row * 10 + (AText[at++] - u'0');
  if (at != AText.size()) return false;
  if (at > digits) {
    if (row < 1 || row > dxSpreadSheetMaxRowCount) return false;
    ARow = static_cast<int32_t>(row - 1);
  }
  // An empty text or a bare "$" names neither a column nor a row and is refused.
  return AColumn >= 0 || ARow >= 0;
}

// "A1", "A1:C5", "A:B" or "1:3", each part with or without "$".
bool ParseArea(StringView AText, TRect& AArea) {
  const size_t colon = AText.find(u':');
  int32_t c1 = -1, r1 = -1, c2 = -1, r2 = -1;
  if (!ParseEnd(AText.substr(0, colon), c1, r1)) return false;
  if (colon == StringView::npos) {
    // Without a colon only a full cell will do: "A" or "3" alone is no area.
    if (c1 < 0 || r1 < 0) return false;
    c2 = c1;
    r2 = r1;
  } else if (!ParseEnd(AText.substr(colon + 1), c2, r2) || (c1 < 0) != (c2 < 0) || (r1 < 0) != (r2 < 0)) {
    return false;
  }
  // Both ends are known to have the same parts by now, so testing the first is enough. "1:3"
  // becomes rows 0 to 2 across every column.
  if (c1 < 0) {  // whole rows
    c1 = 0;
    c2 = dxSpreadSheetMaxColumnIndex;
  }
  if (r1 < 0) {  // whole columns
    r1 = 0;
    r2 = dxSpreadSheetMaxRowIndex;
  }
  // The ends may come in any order: "C5:A1" gives left 0, top 0, right 2, bottom 4.
  AArea = TRect{std::min(c1, c2), std::min(r1, r2), std::max(c1, c2), std::max(r1, r2)};
  return true;
}

// The areas of a list such as "'My sheet'!$A$1:$B$2,Data!$1:$3", all on one table sheet (the
// scope when the text names none).
bool ParseAreas(TdxCustomSpreadSheet& ABook, TdxSpreadSheetTableView* AScope, const String& AText,
                TdxSpreadSheetTableView*& AView, std::vector<TRect>& AAreas) {
  // The results are filled as the scan goes, so after a false return they may hold part of the
  // list and must not be used.
  AView = nullptr;
  AAreas.clear();
  size_t at = 0;
  // The end position itself is still visited, so that an empty text or a trailing comma yields an
  // empty piece, which ParseArea refuses.
  while (at <= AText.size()) {
    String sheet;
    bool hasSheet = false;
    // A quoted name is read character by character before the search for a comma, since it may
    // itself contain commas and exclamation marks.
    if (at < AText.size() && AText[at] == u'\'') {
      ++at;
      while (true) {
        if (at >= AText.size()) return false;
        if (AText[at] == u'\'') {
          if (at + 1 < AText.size() && AText[at + 1] == u'\'') {
            sheet += u'\'';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        sheet += AText[at++];
      }
      if (at >= AText.size() || AText[at] != u'!') return false;
      ++at;
      hasSheet = true;
    }
    size_t end = AText.find(u',', at);
    if (end == String::npos) end = AText.size();
    StringView piece = StringView(AText).substr(at, end - at);
    if (!hasSheet) {
      if (const size_t bang = piece.find(u'!'); bang != StringView::npos) {
        sheet = String(piece.substr(0, bang));
        piece = piece.substr(bang + 1);
        hasSheet = true;
      }
    }
    TdxSpreadSheetTableView* view =
        hasSheet ? dynamic_cast<TdxSpreadSheetTableView*>(ABook.GetSheetByName(sheet)) : AScope;
    TRect area;
    // Refused when the sheet is unknown or not a table sheet, when no sheet is named and there is
    // no scope, or when an area lies on another sheet than the ones before it.
    if (view == nullptr || (AView != nullptr && view != AView) || !ParseArea(piece, area)) return false;
    AView = view;
    AAreas.push_back(area);
    at = end + 1;
  }
  return AView != nullptr && !AAreas.empty();
}

}  // namespace

String TdxSpreadSheetPrintAreasHelper::BuildPrintAreaReference(TdxSpreadSheetTableView& AView) {
  TdxSpreadSheetTableViewOptionsPrintRect& area = AView.OptionsPrint().Source().Area();
  if (!area.Assigned()) return String();
  const String sheet = QuotedSheetName(AView.Caption());
  String result;
  for (const TRect& rect : area.Rects()) {
    if (!result.empty()) result += u",";
    result += AreaText(sheet, rect);
  }
  // An assigned area with an empty list of ranges falls back to its single rectangle.
  return result.empty() ? AreaText(sheet, area.Rect()) : result;
}

String TdxSpreadSheetPrintAreasHelper::BuildPrintTitlesReference(TdxSpreadSheetTableView& AView) {
  TdxSpreadSheetTableViewOptionsPrintSource& source = AView.OptionsPrint().Source();
  const String sheet = QuotedSheetName(AView.Caption());
  String result;
  if (source.ColumnsToRepeat().Assigned()) {
    const TRect& r = source.ColumnsToRepeat().Rect();
    result = sheet + AbsoluteColumn(r.Left) + u":" + AbsoluteColumn(r.Right);
  }
  if (source.RowsToRepeat().Assigned()) {
    const TRect& r = source.RowsToRepeat().Rect();
    if (!result.empty()) result += u",";
    result += sheet + AbsoluteRow(r.Top) + u":" + AbsoluteRow(r.Bottom);
  }
  return result;
}

bool TdxSpreadSheetPrintAreasHelper::ImportPrintArea(TdxCustomSpreadSheet& ABook,
                                                     TdxSpreadSheetTableView* AScope, const String& AText) {
  TdxSpreadSheetTableView* view = nullptr;
  std::vector<TRect> areas;
  if (!ParseAreas(ABook, AScope, AText, view, areas)) return false;
  // The sheet named in the text is the one changed, even when it differs from AScope. All ranges
  // are set in one call.
  view->OptionsPrint().Source().Area().SetRects(areas);
  return true;
}

bool TdxSpreadSheetPrintAreasHelper::ImportPrintTitles(TdxCustomSpreadSheet& ABook,
                                                       TdxSpreadSheetTableView* AScope, const String& AText) {
  TdxSpreadSheetTableView* view = nullptr;
  std::vector<TRect> areas;
  if (!ParseAreas(ABook, AScope, AText, view, areas)) return false;
  TdxSpreadSheetTableViewOptionsPrintSource& source = view->OptionsPrint().Source();
  for (const TRect& area : areas) {
    // ParseArea has widened "A:B" to the full height, which is how whole columns are known here.
    // An area covering the entire sheet passes both tests and sets columns and rows alike.
    if (area.Top == 0 && area.Bottom >= dxSpreadSheetMaxRowIndex) source.ColumnsToRepeat().SetRect(area);
    if (area.Left == 0 && area.Right >= dxSpreadSheetMaxColumnIndex) source.RowsToRepeat().SetRect(area);
  }
  return true;
}
