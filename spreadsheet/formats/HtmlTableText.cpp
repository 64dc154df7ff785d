#include "spreadsheet/formats/HtmlTableText.h"

#include <algorithm>
#include <vector>

#include "platform/text/CodePages.h"

namespace {

bool IsBlank(Char C) { return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r' || C == u'\f'; }
bool IsNameChar(Char C) {
  return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9');
}
Char Lower(Char C) { return C >= u'A' && C <= u'Z' ? static_cast<Char>(C + 32) : C; }

String Decoded(std::span<const uint8_t> AHtml) {
  if (AHtml.size() >= 2 && AHtml[0] == 0xFF && AHtml[1] == 0xFE) {
    String text;
    for (size_t i = 2; i + 1 < AHtml.size(); i += 2)
      text += static_cast<Char>(AHtml[i] | (AHtml[i + 1] << 8));
    return text;
  }
  if (AHtml.size() >= 3 && AHtml[0] == 0xEF && AHtml[1] == 0xBB && AHtml[2] == 0xBF) AHtml = AHtml.subspan(3);
  return platform::text::BytesToString(platform::text::CP_UTF8,
                                       std::vector<uint8_t>(AHtml.begin(), AHtml.end()));
}

// The character a reference at APos ("&amp;", "&#160;", "&#xA0;") stands for; APos moves past it.
// None (0) where no known reference stands there.
char32_t ReadReference(const String& AText, size_t& APos) {
  const size_t end = AText.find(u';', APos + 1);
  if (end == String::npos || end - APos > 12) return 0;
  const String name = AText.substr(APos + 1, end - APos - 1);
  char32_t value = 0;
  if (!name.empty() && name[0] == u'#') {
    const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
    const size_t first = hex ? 2 : 1;
    if (first >= name.size()) return 0;
    for (size_t i = first; i < name.size(); ++i) {
      const Char c = Lower(name[i]);
      int32_t digit = -1;
      if (c >= u'0' && c <= u'9') digit = c - u'0';
      if (hex && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
      if (digit < 0) return 0;
      value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
      if (value > 0x10FFFF) return 0;
    }
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) value = 0xFFFD;
  } else {
    static const struct {
      const char16_t* Name;
      char32_t Value;
    } kNamed[] = {{u"amp", u'&'},     {u"lt", u'<'},       {u"gt", u'>'},       {u"quot", u'"'},
                  {u"apos", u'\''},   {u"nbsp", 0x00A0},   {u"ndash", 0x2013},  {u"mdash", 0x2014},
                  {u"laquo", 0x00AB}, {u"raquo", 0x00BB},  {u"hellip", 0x2026}, {u"minus", 0x2212},
                  {u"times", 0x00D7}, {u"copy", 0x00A9},   {u"euro", 0x20AC},   {u"deg", 0x00B0},
                  {u"shy", 0x00AD},   {u"thinsp", 0x2009}, {u"rsquo", 0x2019},  {u"lsquo", 0x2018},
                  {u"rdquo", 0x201D}, {u"ldquo", 0x201C},  {u"bdquo", 0x201E},  {u"numero", 0x2116}};
    for (const auto& named : kNamed)
      if (name == named.Name) value = named.Value;
    if (value == 0) return 0;
  }
  APos = end + 1;
  return value;
}

void AppendCodePoint(String& AText, char32_t ACodePoint) {
  if (ACodePoint >= 0x10000) {
    ACodePoint -= 0x10000;
    AText += static_cast<Char>(0xD800 + (ACodePoint >> 10));
    AText += static_cast<Char>(0xDC00 + (ACodePoint & 0x3FF));
  } else {
    AText += static_cast<Char>(ACodePoint);
  }
}

// A whole number attribute of a tag's attribute text ("colspan=2", rowspan="3"), 1 without one;
// kept to the grid's size.
int32_t SpanAttribute(const String& AAttributes, const char16_t* AName) {
  String lower;
  for (Char c : AAttributes) lower += Lower(c);
  const size_t at = lower.find(AName);
  if (at == String::npos) return 1;
  size_t pos = at + std::char_traits<char16_t>::length(AName);
  while (pos < lower.size() &&
         (IsBlank(lower[pos]) || lower[pos] == u'=' || lower[pos] == u'"' || lower[pos] == u'\''))
    ++pos;
  int64_t value = 0;
  bool any = false;
  while (pos < lower.size() && lower[pos] >= u'0' && lower[pos] <= u'9') {
    value = std::min<int64_t>(value * 10 + (lower[pos] - u'0'), 1000);
    any = true;
    ++pos;
  }
  return any && value > 0 ? static_cast<int32_t>(value) : 1;
}

class THtmlTableText {
 public:
  explicit THtmlTableText(String AText) : FText(std::move(AText)) {}

  String Read() {
    // The description a clipboard may put before the document ("Version:0.9", its offsets).
    size_t pos = FText.compare(0, 8, u"Version:") == 0 ? std::min(FText.find(u'<'), FText.size()) : 0;
    while (pos < FText.size()) {
      const Char c = FText[pos];
      if (c == u'<' && ReadMarkup(pos)) continue;
      if (c == u'&') {
        size_t after = pos;
        if (const char32_t value = ReadReference(FText, after)) {
          AddCharacter(value);
          pos = after;
          continue;
        }
      }
      AddCharacter(c);
      ++pos;
    }
    EndTable(0);
    EndLine();
    return Result();
  }
  // After Read: whether a table made the rows.
  bool HasTable() const { return FTables; }

 private:
  using TRow = std::vector<String>;

  // A tag, comment or declaration at APos; false where the "<" is text.
  bool ReadMarkup(size_t& APos) {
    if (FText.compare(APos, 4, u"<!--") == 0) {
      const size_t end = FText.find(u"-->", APos + 4);
      APos = end == String::npos ? FText.size() : end + 3;
      return true;
    }
    size_t pos = APos + 1;
    if (pos < FText.size() && (FText[pos] == u'!' || FText[pos] == u'?')) {
      const size_t end = FText.find(u'>', pos);
      APos = end == String::npos ? FText.size() : end + 1;
      return true;
    }
    const bool closing = pos < FText.size() && FText[pos] == u'/';
    if (closing) ++pos;
    String name;
    while (pos < FText.size() && IsNameChar(FText[pos])) name += Lower(FText[pos++]);
    if (name.empty()) return false;
    // The attributes run to the first ">" outside quotes.
    const size_t attributesStart = pos;
    Char quote = 0;
    while (pos < FText.size() && (quote != 0 || FText[pos] != u'>')) {
      if (quote == 0 && (FText[pos] == u'"' || FText[pos] == u'\''))
        quote = FText[pos];
      else if (FText[pos] == quote)
        quote = 0;
      ++pos;
    }
    const String attributes = FText.substr(attributesStart, pos - attributesStart);
    APos = std::min(pos + 1, FText.size());
    if (!closing && (name == u"script" || name == u"style" || name == u"head" || name == u"title")) {
      SkipTo(u"</" + name, APos);
      return true;
    }
    Tag(name, closing, attributes);
    return true;
  }

  // Past the closing tag that starts with AEnd (any case), or to the end.
  void SkipTo(const String& AEnd, size_t& APos) {
    for (size_t pos = APos; pos + AEnd.size() <= FText.size(); ++pos) {
      bool same = true;
      for (size_t i = 0; i < AEnd.size() && same; ++i) same = Lower(FText[pos + i]) == AEnd[i];
      if (!same) continue;
      const size_t end = FText.find(u'>', pos);
      APos = end == String::npos ? FText.size() : end + 1;
      return;
    }
    APos = FText.size();
  }

  void Tag(const String& AName, bool AClosing, const String& AAttributes) {
    if (AName == u"table") {
      if (!AClosing) {
        if (FDepth == 0) EndLine();
        if (FDepth > 0) Space();
        ++FDepth;
      } else if (FDepth > 0) {
        EndTable(FDepth - 1);
      }
      return;
    }
    if (AName == u"br") {
      LineBreak();
      return;
    }
    if (FDepth == 1 && AName == u"tr") {
      EndCell();
      EndRow();
      if (!AClosing) StartRow();
      return;
    }
    if (FDepth == 1 && (AName == u"td" || AName == u"th")) {
      EndCell();
      if (!AClosing)
        StartCell(SpanAttribute(AAttributes, u"colspan"), SpanAttribute(AAttributes, u"rowspan"));
      return;
    }
    if (FDepth > 1 && (AName == u"td" || AName == u"th" || AName == u"tr")) {
      Space();
      return;
    }
    static const char16_t* const kBlocks[] = {u"p",   u"div", u"li", u"h1", u"h2",     u"h3",
                                              u"h4",  u"h5",  u"h6", u"ul", u"ol",     u"blockquote",
                                              u"pre", u"dt",  u"dd", u"hr", u"caption"};
    if (std::any_of(std::begin(kBlocks), std::end(kBlocks),
                    [&](const char16_t* ABlock) { return AName == ABlock; }))
      LineBreak();
  }

  void AddCharacter(char32_t ACharacter) {
    if (ACharacter < 0x10000 && IsBlank(static_cast<Char>(ACharacter))) {
      Space();
      return;
    }
    String& target = Target();
    if (FPendingSpace && !target.empty() && target.back() != u'\n') target += u' ';
    FPendingSpace = false;
    AppendCodePoint(target, ACharacter);
  }
  void Space() { FPendingSpace = true; }
  // A break inside a cell or between the blocks of free text.
  void LineBreak() {
    FPendingSpace = false;
    if (FDepth == 0) {
      EndLine();
      return;
    }
    if (FInCell && !FCell.empty() && FCell.back() != u'\n') FCell += u'\n';
  }
  String& Target() { return FDepth == 0 ? FLine : FCell; }

  void EndLine() {
    FPendingSpace = false;
    const String line = Trimmed(FLine);
    FLine.clear();
    if (!line.empty()) FFreeLines.push_back(line);
  }

  void StartRow() {
    FRow = TRow();
    FInRow = true;
    FOccupied.assign(FSpans.size(), false);
    for (size_t c = 0; c < FSpans.size(); ++c)
      if (FSpans[c] > 0) {
        --FSpans[c];
        FOccupied[c] = true;
      }
  }
  void StartCell(int32_t AColumns, int32_t ARows) {
    if (!FInRow) StartRow();
    while (FRow.size() < FOccupied.size() && FOccupied[FRow.size()]) FRow.emplace_back();
    FInCell = true;
    FCell.clear();
    FPendingSpace = false;
    FCellColumns = AColumns;
    const size_t first = FRow.size();
    const size_t last = first + static_cast<size_t>(AColumns);
    if (FSpans.size() < last) FSpans.resize(last, 0);
    for (size_t c = first; c < last; ++c) FSpans[c] = std::max(FSpans[c], ARows - 1);
  }
  void EndCell() {
    if (!FInCell) return;
    FInCell = false;
    FRow.push_back(Trimmed(FCell));
    for (int32_t i = 1; i < FCellColumns; ++i) FRow.emplace_back();
    FCell.clear();
  }
  void EndRow() {
    if (!FInRow) return;
    FInRow = false;
    while (!FRow.empty() && FRow.back().empty()) FRow.pop_back();
    FRows.push_back(std::move(FRow));
    FRow = TRow();
  }
  // The table at the outer depth ends (a missing close ends it at the text's end): so do its
  // cell and row, and its spans.
  void EndTable(int32_t ADepth) {
    if (FDepth >= 1 && ADepth == 0) {
      EndCell();
      EndRow();
      FSpans.clear();
      FTables = true;
    }
    FDepth = ADepth;
  }

  static String Trimmed(const String& AText) {
    const auto blank = [](Char C) { return IsBlank(C) || C == 0x00A0; };
    size_t first = 0, last = AText.size();
    while (first < last && blank(AText[first])) ++first;
    while (last > first && blank(AText[last - 1])) --last;
    return AText.substr(first, last - first);
  }
  static String Quoted(const String& ACell) {
    if (ACell.find_first_of(u"\t\n\"") == String::npos) return ACell;
    String result = u"\"";
    for (Char c : ACell) {
      if (c == u'"') result += u'"';
      result += c;
    }
    return result + u"\"";
  }

  String Result() const {
    std::vector<TRow> rows = FRows;
    if (!FTables)
      for (const String& line : FFreeLines) rows.push_back({line});
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    String text;
    for (size_t r = 0; r < rows.size(); ++r) {
      if (r > 0) text += u'\n';
      for (size_t c = 0; c < rows[r].size(); ++c) {
        if (c > 0) text += u'\t';
        text += Quoted(rows[r][c]);
      }
    }
    return text;
  }

  String FText;
  int32_t FDepth = 0;  // of nested tables
  bool FTables = false;
  bool FInRow = false, FInCell = false, FPendingSpace = false;
  int32_t FCellColumns = 1;
  String FCell, FLine;
  TRow FRow;
  std::vector<TRow> FRows;
  std::vector<String> FFreeLines;
  std::vector<int32_t> FSpans;  // rows each column stays covered for, below the current one
  std::vector<bool> FOccupied;  // the current row's columns a span from above covers
};

}  // namespace

String dxHtmlToTabbedText(std::span<const uint8_t> AHtml, bool* AHasTable) {
  THtmlTableText reader(Decoded(AHtml));
  String text = reader.Read();
  if (AHasTable != nullptr) *AHasTable = reader.HasTable() && !text.empty();
  return text;
}
