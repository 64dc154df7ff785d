#include "platform/printing/qt/PdfTextRuns.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace detail_pdf_text_runs {
void AppendNumber(std::string& AOut, double AValue, int ADecimals);
}

std::string TPdfFontWidths::ArrayText() const {
  std::string text;
  for (size_t code = 0; code < FWidths.size(); ++code) {
    if (FWidths[code] < 0) continue;
    if (!text.empty()) text += ' ';
    text += std::to_string(code) + " [";
    for (size_t first = code; code < FWidths.size() && FWidths[code] >= 0; ++code) {
      if (code > first) text += ' ';
      detail_pdf_text_runs::AppendNumber(text, FWidths[code], 6);
    }
    text += ']';
  }
  return text;
}

void TPdfFontWidths::SetWidth(uint32_t ACode, double AWidth) {
  if (ACode > 0xFFFF) return;
  if (ACode >= FWidths.size()) FWidths.resize(ACode + 1, -1);
  FWidths[ACode] = AWidth < 0 ? 0 : AWidth;
}

namespace detail_pdf_text_runs {

enum class TTokenKind : uint8_t { Number, Name, HexString, String, Open, Close, Operator };

struct TToken {
  TTokenKind Kind = TTokenKind::Operator;
  size_t Start = 0;
  size_t End = 0;
  double Value = 0;  // of a number
};

// The classes of the bytes: white space, delimiters, and what else may make a word.
enum : uint8_t { kRegular = 0, kSpace = 1, kDelimiter = 2 };

struct TByteClasses {
  uint8_t Classes[256] = {};
  constexpr TByteClasses() {
    for (unsigned char c : std::string_view(" \n\r\t\f\0", 6)) Classes[c] = kSpace;
    for (unsigned char c : std::string_view("()<>[]{}/%")) Classes[c] = kDelimiter;
  }
};
constexpr TByteClasses kByteClasses;

bool IsSpace(char AChar) { return kByteClasses.Classes[static_cast<unsigned char>(AChar)] == kSpace; }
bool IsDelimiter(char AChar) { return kByteClasses.Classes[static_cast<unsigned char>(AChar)] != kRegular; }

int HexValue(char AChar) {
  if (AChar >= '0' && AChar <= '9') return AChar - '0';
  if (AChar >= 'a' && AChar <= 'f') return AChar - 'a' + 10;
  if (AChar >= 'A' && AChar <= 'F') return AChar - 'A' + 10;
  return -1;
}

// An operator's name of up to three characters as one number, for comparing it at once; 0 for a
// longer one.
constexpr uint32_t NameCode(std::string_view AName) {
  if (AName.empty() || AName.size() > 3) return 0;
  uint32_t code = static_cast<uint32_t>(AName.size());
  for (char c : AName) code = code << 8 | static_cast<unsigned char>(c);
  return code;
}

// A PDF number ("-12.5", ".3", "4."); false for anything else. The digits are read into an
// integer and divided once by a power of ten, which rounds as a full decimal conversion does.
bool ParseNumber(std::string_view AText, double& AValue) {
  const char* at = AText.data();
  const char* const end = at + AText.size();
  bool negative = false;
  if (at < end && (*at == '-' || *at == '+')) negative = *at++ == '-';
  uint64_t mantissa = 0;
  int32_t digits = 0, fraction = -1;  // significant digits; decimals, -1 before the point
  bool sawDigit = false;
  for (; at < end; ++at) {
    const auto digit = static_cast<uint32_t>(static_cast<unsigned char>(*at) - '0');
    if (digit < 10) {
      mantissa = mantissa * 10 + digit;
      digits += mantissa != 0;
      fraction += fraction >= 0;
      sawDigit = true;
      if (digits > 17) return false;
    } else if (*at == '.' && fraction < 0) {
      fraction = 0;
    } else {
      return false;
    }
  }
  if (!sawDigit || fraction > 22) return false;
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  AValue = static_cast<double>(mantissa);
  if (fraction > 0) AValue /= kPowers[fraction];
  if (negative) AValue = -AValue;
  return true;
}

// The token from AAt on (1), the end of the text (0), or text that does not read as a content
// stream (-1: an unclosed string, a stray bracket, an inline image, whose data is not made of
// tokens).
int ReadToken(std::string_view AText, size_t& AAt, TToken& AToken) {
  const size_t size = AText.size();
  size_t at = AAt;
  while (true) {
    while (at < size && IsSpace(AText[at])) ++at;
    if (at >= size) {
      AAt = at;
      return 0;
    }
    if (AText[at] != '%') break;
    while (at < size && AText[at] != '\n' && AText[at] != '\r') ++at;
  }
  const char c = AText[at];
  AToken.Start = at;
  if (c == '/') {
    ++at;
    while (at < size && !IsDelimiter(AText[at])) ++at;
    AToken.Kind = TTokenKind::Name;
  } else if (c == '(') {
    int depth = 0;
    for (; at < size; ++at) {
      if (AText[at] == '\\') {
        ++at;
      } else if (AText[at] == '(') {
        ++depth;
      } else if (AText[at] == ')' && --depth == 0) {
        break;
      }
    }
    if (at >= size) return -1;
    ++at;
    AToken.Kind = TTokenKind::String;
  } else if (c == '<' && at + 1 < size && AText[at + 1] == '<') {
    at += 2;
    AToken.Kind = TTokenKind::Open;
  } else if (c == '>' && at + 1 < size && AText[at + 1] == '>') {
    at += 2;
    AToken.Kind = TTokenKind::Close;
  } else if (c == '<') {
    ++at;
    while (at < size && AText[at] != '>') {
      if (HexValue(AText[at]) < 0 && !IsSpace(AText[at])) return -1;
      ++at;
    }
    if (at >= size) return -1;
    ++at;
    AToken.Kind = TTokenKind::HexString;
  } else if (c == '[' || c == '{') {
    ++at;
    AToken.Kind = TTokenKind::Open;
  } else if (c == ']' || c == '}') {
    ++at;
    AToken.Kind = TTokenKind::Close;
  } else if (c == ')' || c == '>') {
    return -1;
  } else {
    while (at < size && !IsDelimiter(AText[at])) ++at;
    const std::string_view word = AText.substr(AToken.Start, at - AToken.Start);
    if (((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') && ParseNumber(word, AToken.Value)) {
      AToken.Kind = TTokenKind::Number;
    } else {
      AToken.Kind = TTokenKind::Operator;
      const uint32_t name = NameCode(word);
      if (name == NameCode("BI") || name == NameCode("ID")) return -1;
    }
  }
  AToken.End = at;
  AAt = at;
  return 1;
}

bool Tokenize(std::string_view AText, std::vector<TToken>& ATokens) {
  size_t at = 0;
  TToken token;
  int read;
  while ((read = ReadToken(AText, at, token)) > 0) ATokens.push_back(token);
  return read == 0;
}

bool SetsTextSpacing(uint32_t AName) {
  switch (AName) {
    case NameCode("Tc"):
    case NameCode("Tw"):
    case NameCode("Tz"):
    case NameCode("TL"):
    case NameCode("Ts"):
    case NameCode("\""):
      return true;
    default:
      return false;
  }
}

bool IsColourOrState(uint32_t AName) {
  switch (AName) {
    case NameCode("cs"):
    case NameCode("CS"):
    case NameCode("sc"):
    case NameCode("SC"):
    case NameCode("scn"):
    case NameCode("SCN"):
    case NameCode("g"):
    case NameCode("G"):
    case NameCode("rg"):
    case NameCode("RG"):
    case NameCode("k"):
    case NameCode("K"):
    case NameCode("gs"):
      return true;
    default:
      return false;
  }
}

// One glyph of a text item of the writer, in the space of its text matrix.
using TGlyph = TPdfGlyphPlace;

// An operator with its first operands (Count of them, past kMaxOperands only counted) and the
// bytes from its first operand to its end.
constexpr size_t kMaxOperands = 6;
struct TOperation {
  size_t Start = 0;
  size_t End = 0;
  std::string_view Name;
  uint32_t Code = 0;  // NameCode(Name)
  TToken Operands[kMaxOperands];
  size_t Count = 0;
};

// Places and sizes a page can have: past them a position cannot be written in fixed decimals, and
// the item is left as it is.
constexpr double kMaxCoordinate = 1e9;
constexpr double kMinFontSize = 1e-3;

bool WithinPage(double AX, double AY) {
  return std::fabs(AX) <= kMaxCoordinate && std::fabs(AY) <= kMaxCoordinate;
}

constexpr size_t kMaxStateOperations = 8;

struct TTextItem {
  size_t Start = 0;            // of its q
  size_t End = 0;              // after its Q
  std::string_view Transform;  // the cm operation, or empty
  std::string_view State;      // the colour and state operations, or empty
  std::string_view StateNames[kMaxStateOperations];
  size_t StateCount = 0;
  std::string_view Font;  // the font's resource name, without the slash
  std::string_view FontOperation;
  double FontSize = 0;
  std::string_view TextMatrix;
  size_t FirstGlyph = 0;  // its glyphs in the reader's list
  size_t GlyphEnd = 0;
  bool SameShape(const TTextItem& AOther) const {
    if (Transform != AOther.Transform || StateCount != AOther.StateCount) return false;
    for (size_t i = 0; i < StateCount; ++i)
      if (StateNames[i] != AOther.StateNames[i]) return false;
    return true;
  }
};

class TRewriter {
 public:
  TRewriter(std::string_view AText, const TPdfPageFonts& AFonts) : FText(AText), FFonts(AFonts) {}

  bool Run(std::string& AResult);
  // The text items of the stream, each handed to AVisit with its glyphs; false where the stream
  // does not read or sets the text spacing.
  template <typename TVisit>
  bool VisitItems(TVisit&& AVisit);

 private:
  // The operation from AAt on; false at the end or where the stream cannot be rewritten (FFailed).
  bool Next(size_t& AAt, TOperation& AOperation);
  bool AllNumbers(const TOperation& AOperation, size_t ACount) const;
  std::string_view Text(const TOperation& AOperation) const {
    return FText.substr(AOperation.Start, AOperation.End - AOperation.Start);
  }
  // One "dx dy Td <code> Tj" from AAt on, AAt after it; false, AAt as it was, for anything else.
  bool ReadGlyphLine(size_t& AAt, double& ADx, double& ADy, uint32_t& ACode) const;
  // The text item whose q has just been read, AAt after it; on success AAt is after its Q.
  bool ReadItem(size_t& AAt, TTextItem& AItem);
  // What comes before its glyphs: the transformation and state, BT, Tf and Tm.
  bool ReadItemPrefix(size_t& AAt, TTextItem& AItem);
  void WriteGroup(const std::vector<TTextItem>& AItems, std::string& AOut) const;

  std::string_view FText;
  const TPdfPageFonts& FFonts;
  std::vector<TGlyph> FGlyphs;
  mutable std::vector<TPdfTextRun> FRuns;  // WriteGroup's, kept for their room
  TOperation FOperation;
  // The last prefix read, from after its q to its Tm, and what it was read as: the writer repeats
  // it item after item.
  std::string_view FPrefix;
  TTextItem FPrefixItem;
  const TPdfFontWidths* FPrefixFont = nullptr;
  bool FFailed = false;
};

bool TRewriter::Next(size_t& AAt, TOperation& AOperation) {
  AOperation.Count = 0;
  TToken token;
  int read;
  bool first = true;
  while ((read = ReadToken(FText, AAt, token)) > 0) {
    if (first) AOperation.Start = token.Start;
    first = false;
    if (token.Kind == TTokenKind::Operator) {
      AOperation.Name = FText.substr(token.Start, token.End - token.Start);
      AOperation.End = token.End;
      AOperation.Code = NameCode(AOperation.Name);
      // The spacing of the text changes the advances a TJ array moves by, not a Td's place.
      if (SetsTextSpacing(AOperation.Code)) break;
      return true;
    }
    if (AOperation.Count < kMaxOperands) AOperation.Operands[AOperation.Count] = token;
    ++AOperation.Count;
  }
  // Operands with no operator at the end are as bad as a stream that does not read.
  if (read != 0 || !first || AOperation.Count != 0) FFailed = true;
  return false;
}

bool TRewriter::AllNumbers(const TOperation& AOperation, size_t ACount) const {
  if (AOperation.Count != ACount) return false;
  for (size_t i = 0; i < ACount; ++i)
    if (AOperation.Operands[i].Kind != TTokenKind::Number) return false;
  return true;
}

bool TRewriter::ReadGlyphLine(size_t& AAt, double& ADx, double& ADy, uint32_t& ACode) const {
  const std::string_view text = FText;
  size_t at = AAt;
  while (at < text.size() && IsSpace(text[at])) ++at;
  auto number = [&](double& AValue) {
    const size_t start = at;
    while (at < text.size() && !IsDelimiter(text[at])) ++at;
    return at < text.size() && text[at] == ' ' && ParseNumber(text.substr(start, at - start), AValue);
  };
  if (!number(ADx)) return false;
  ++at;
  if (!number(ADy)) return false;
  // " Td <hhhh> Tj" and a delimiter
  if (at + 14 > text.size()) return false;
  const char* c = text.data() + at;
  if (c[1] != 'T' || c[2] != 'd' || c[3] != ' ' || c[4] != '<' || c[9] != '>' || c[10] != ' ' ||
      c[11] != 'T' || c[12] != 'j' || !IsDelimiter(c[13]))
    return false;
  uint32_t code = 0;
  for (size_t i = at + 5; i < at + 9; ++i) {
    const int value = HexValue(text[i]);
    if (value < 0) return false;
    code = code * 16 + static_cast<uint32_t>(value);
  }
  ACode = code;
  AAt = at + 13;
  return true;
}

bool TRewriter::ReadItem(size_t& AAt, TTextItem& AItem) {
  TOperation& op = FOperation;
  AItem.FirstGlyph = AItem.GlyphEnd = FGlyphs.size();
  const size_t prefixStart = AAt;
  const TPdfFontWidths* font = nullptr;
  if (!FPrefix.empty() && FText.compare(prefixStart, FPrefix.size(), FPrefix) == 0 &&
      (prefixStart + FPrefix.size() == FText.size() || IsDelimiter(FText[prefixStart + FPrefix.size()]))) {
    // The same bytes read the same.
    const size_t start = AItem.Start;
    AItem = FPrefixItem;
    AItem.Start = start;
    AItem.FirstGlyph = AItem.GlyphEnd = FGlyphs.size();
    font = FPrefixFont;
    AAt = prefixStart + FPrefix.size();
  } else {
    if (!ReadItemPrefix(AAt, AItem)) return false;
    font = &FFonts.find(AItem.Font)->second;
    FPrefix = FText.substr(prefixStart, AAt - prefixStart);
    FPrefixItem = AItem;
    FPrefixFont = font;
  }
  double lineX = 0, lineY = 0;
  // The writer's lines of one glyph each ("dx dy Td <code> Tj") read without tokens; anything
  // else goes the general way.
  const auto readGlyphLines = [&] {
    double dx = 0, dy = 0;
    uint32_t code = 0;
    while (ReadGlyphLine(AAt, dx, dy, code)) {
      lineX += dx;
      lineY += dy;
      if (!WithinPage(lineX, lineY)) return false;
      FGlyphs.push_back({code, lineX, lineY});
    }
    return true;
  };
  if (!readGlyphLines() || !Next(AAt, op)) return false;
  while (op.Code == NameCode("Td")) {
    if (!AllNumbers(op, 2)) return false;
    lineX += op.Operands[0].Value;
    lineY += op.Operands[1].Value;
    if (!WithinPage(lineX, lineY)) return false;
    if (!Next(AAt, op) || op.Code != NameCode("Tj") || op.Count != 1 ||
        op.Operands[0].Kind != TTokenKind::HexString)
      return false;
    // Two hex digits a byte, two bytes a code; white space inside is allowed and skipped.
    uint32_t code = 0;
    int digits = 0;
    double x = lineX;
    for (size_t i = op.Operands[0].Start + 1; i + 1 < op.Operands[0].End; ++i) {
      const int value = HexValue(FText[i]);
      if (value < 0) continue;
      code = code * 16 + static_cast<uint32_t>(value);
      if (++digits == 4) {
        FGlyphs.push_back({code, x, lineY});
        x += font->Width(code) * AItem.FontSize / 1000;
        code = 0;
        digits = 0;
      }
    }
    if (digits != 0 || !readGlyphLines() || !Next(AAt, op)) return false;
  }
  AItem.GlyphEnd = FGlyphs.size();
  if (AItem.GlyphEnd == AItem.FirstGlyph) return false;
  if (op.Code != NameCode("ET") || op.Count != 0 || !Next(AAt, op) || op.Code != NameCode("Q") ||
      op.Count != 0)
    return false;
  AItem.End = op.End;
  return true;
}

bool TRewriter::ReadItemPrefix(size_t& AAt, TTextItem& AItem) {
  TOperation& op = FOperation;
  if (!Next(AAt, op)) return false;
  if (op.Code == NameCode("cm")) {
    if (!AllNumbers(op, 6)) return false;
    // Turned or sheared text is left as the writer drew it.
    if (op.Operands[1].Value != 0 || op.Operands[2].Value != 0) return false;
    AItem.Transform = Text(op);
    if (!Next(AAt, op)) return false;
  }
  size_t stateStart = op.Start;
  while (IsColourOrState(op.Code)) {
    if (AItem.StateCount == kMaxStateOperations) return false;
    AItem.StateNames[AItem.StateCount++] = op.Name;
    AItem.State = FText.substr(stateStart, op.End - stateStart);
    if (!Next(AAt, op)) return false;
  }
  if (op.Code != NameCode("BT") || op.Count != 0 || !Next(AAt, op)) return false;
  if (op.Code != NameCode("Tf") || op.Count != 2 || op.Operands[0].Kind != TTokenKind::Name ||
      op.Operands[1].Kind != TTokenKind::Number)
    return false;
  AItem.Font = FText.substr(op.Operands[0].Start + 1, op.Operands[0].End - op.Operands[0].Start - 1);
  AItem.FontSize = op.Operands[1].Value;
  AItem.FontOperation = Text(op);
  if (!(AItem.FontSize >= kMinFontSize) || AItem.FontSize > kMaxCoordinate) return false;
  if (FFonts.find(AItem.Font) == FFonts.end()) return false;
  if (!Next(AAt, op) || op.Code != NameCode("Tm") || !AllNumbers(op, 6)) return false;
  AItem.TextMatrix = Text(op);
  return true;
}

// A number in at most ADecimals decimals, without trailing zeros.
void AppendNumber(std::string& AOut, double AValue, int ADecimals) {
  static constexpr int64_t kScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  const int64_t scale = kScales[ADecimals];
  int64_t units = std::llround(AValue * static_cast<double>(scale));
  if (units < 0) {
    AOut += '-';
    units = -units;
  }
  AOut += std::to_string(units / scale);
  int64_t fraction = units % scale;
  if (fraction == 0) return;
  int decimals = ADecimals;
  while (fraction % 10 == 0) {
    fraction /= 10;
    --decimals;
  }
  std::string digits = std::to_string(fraction);
  AOut += '.';
  AOut.append(static_cast<size_t>(decimals) - digits.size(), '0');
  AOut += digits;
}

// A byte of a literal string; those a reader would take for the string's end, an escape or a
// line end (which it may turn into another) escaped.
void AppendStringByte(std::string& AOut, uint8_t AByte) {
  switch (AByte) {
    case '(':
    case ')':
    case '\\':
      AOut += '\\';
      AOut += static_cast<char>(AByte);
      break;
    case '\r':
      AOut += "\\r";
      break;
    case '\n':
      AOut += "\\n";
      break;
    default:
      AOut += static_cast<char>(AByte);
  }
}

constexpr double kDecimalScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

double Rounded(double AValue, int ADecimals) {
  const double scale = kDecimalScales[ADecimals];
  return static_cast<double>(std::llround(AValue * scale)) / scale;
}

// Decimals of a TJ adjustment (thousandths of the size) that keep a glyph within the error.
int AdjustmentDecimals(double AFontSize) {
  for (int decimals = 0; decimals < 6; ++decimals)
    if (0.5 * std::pow(10.0, -decimals) * AFontSize / 1000 <= MaxPositionError * 0.9) return decimals;
  return 6;
}

constexpr int kPositionDecimals = 6;

void TRewriter::WriteGroup(const std::vector<TTextItem>& AItems, std::string& AOut) const {
  AOut += "q\n";
  if (!AItems.front().Transform.empty()) {
    AOut += AItems.front().Transform;
    AOut += '\n';
  }
  const std::string_view state = AItems.front().State;
  if (!state.empty()) {
    AOut += state;
    AOut += '\n';
  }
  std::vector<TPdfTextRun>& runs = FRuns;
  runs.clear();
  for (const TTextItem& item : AItems)
    runs.push_back({item.State, item.FontOperation, &FFonts.find(item.Font)->second, item.FontSize,
                    item.TextMatrix, item.FirstGlyph, item.GlyphEnd});
  WritePdfTextObject(runs, FGlyphs, state, AOut);
  AOut += "Q\n";
}

template <typename TVisit>
bool TRewriter::VisitItems(TVisit&& AVisit) {
  TOperation op;
  size_t at = 0;
  while (Next(at, op)) {
    if (op.Code != NameCode("q") || op.Count != 0) continue;
    size_t after = at;
    TTextItem item;
    item.Start = op.Start;
    if (ReadItem(after, item)) {
      at = after;
      AVisit(item, FGlyphs.data() + item.FirstGlyph, FGlyphs.data() + item.GlyphEnd);
    }
    FGlyphs.clear();
    if (FFailed) return false;
  }
  return !FFailed;
}

bool TRewriter::Run(std::string& AResult) {
  std::string out;
  out.reserve(FText.size() / 2);
  size_t copied = 0;  // the bytes of the stream written so far
  bool changed = false;
  std::vector<TTextItem> group;
  group.reserve(256);
  FGlyphs.reserve(4096);
  auto flush = [&] {
    if (group.empty()) return;
    out.append(FText, copied, group.front().Start - copied);
    WriteGroup(group, out);
    // What followed the last Q (its line end) is copied with what comes next.
    copied = group.back().End;
    while (copied < FText.size() && (FText[copied] == '\n' || FText[copied] == '\r')) ++copied;
    group.clear();
    FGlyphs.clear();
    changed = true;
  };
  TOperation op;
  size_t at = 0;
  bool adjacent = false;  // whether the last operation read closed a text item
  while (Next(at, op)) {
    if (op.Code == NameCode("q") && op.Count == 0) {
      size_t after = at;
      TTextItem item;
      item.Start = op.Start;
      const size_t glyphs = FGlyphs.size();
      if (ReadItem(after, item)) {
        if (!group.empty() && (!adjacent || !group.back().SameShape(item))) {
          // The glyphs of the new item are kept over the flush.
          std::vector<TGlyph> kept(FGlyphs.begin() + static_cast<std::ptrdiff_t>(glyphs), FGlyphs.end());
          FGlyphs.resize(glyphs);
          flush();
          item.FirstGlyph = FGlyphs.size();
          FGlyphs.insert(FGlyphs.end(), kept.begin(), kept.end());
          item.GlyphEnd = FGlyphs.size();
        }
        at = after;
        group.push_back(item);
        adjacent = true;
        continue;
      }
      FGlyphs.resize(glyphs);
      if (FFailed) return false;
    }
    flush();
    adjacent = false;
  }
  if (FFailed) return false;
  flush();
  if (!changed) return false;
  out.append(FText, copied, FText.size() - copied);
  AResult = std::move(out);
  return true;
}

}  // namespace detail_pdf_text_runs

void WritePdfTextObject(const std::vector<TPdfTextRun>& ARuns, const std::vector<TPdfGlyphPlace>& AGlyphs,
                        std::string_view AState, std::string& AOut) {
  using namespace detail_pdf_text_runs;
  AOut += "BT\n";
  std::string_view state = AState, fontOperation, textMatrix;
  const TPdfFontWidths* widths = nullptr;
  double size = 0;
  int decimals = 0;
  bool inArray = false, inCodes = false, lineOpen = false;
  // Where the line starts as the viewer sums the Td operations, the baseline as the writer gave it,
  // and where the next glyph would go without an adjustment.
  double lineX = 0, lineY = 0, baseline = 0, pen = 0;
  auto closeArray = [&] {
    if (inCodes) AOut += ')';
    if (inArray) AOut += "]TJ\n";
    inArray = inCodes = false;
  };
  for (const TPdfTextRun& item : ARuns) {
    if (item.State != state) {
      closeArray();
      state = item.State;
      AOut += state;
      AOut += '\n';
    }
    if (item.FontOperation != fontOperation) {
      closeArray();
      fontOperation = item.FontOperation;
      AOut += fontOperation;
      AOut += '\n';
      widths = item.Widths;
      size = item.FontSize;
      decimals = AdjustmentDecimals(size);
    }
    if (item.TextMatrix != textMatrix) {
      closeArray();
      textMatrix = item.TextMatrix;
      AOut += textMatrix;
      AOut += '\n';
      lineX = lineY = 0;
      lineOpen = false;
    }
    for (size_t g = item.FirstGlyph; g < item.GlyphEnd; ++g) {
      const TPdfGlyphPlace& glyph = AGlyphs[g];
      if (!lineOpen || glyph.Y != baseline) {
        closeArray();
        const double dx = Rounded(glyph.X - lineX, kPositionDecimals);
        const double dy = Rounded(glyph.Y - lineY, kPositionDecimals);
        AppendNumber(AOut, dx, kPositionDecimals);
        AOut += ' ';
        AppendNumber(AOut, dy, kPositionDecimals);
        AOut += " Td\n";
        lineX += dx;
        lineY += dy;
        baseline = glyph.Y;
        pen = lineX;
        lineOpen = true;
      }
      if (!inArray) {
        AOut += '[';
        inArray = true;
      }
      // A glyph within half the error of its place needs no adjustment: the next is placed from
      // where this one went.
      const double adjustment = std::fabs(pen - glyph.X) <= MaxPositionError / 2
                                    ? 0
                                    : Rounded((pen - glyph.X) * 1000 / size, decimals);
      if (adjustment != 0) {
        if (inCodes) AOut += ')';
        inCodes = false;
        AppendNumber(AOut, adjustment, decimals);
        pen -= adjustment * size / 1000;
      }
      if (!inCodes) AOut += '(';
      inCodes = true;
      // The codes as bytes in a literal string, half the size of hexadecimal.
      AppendStringByte(AOut, static_cast<uint8_t>(glyph.Code >> 8));
      AppendStringByte(AOut, static_cast<uint8_t>(glyph.Code));
      pen += widths->Width(glyph.Code) * size / 1000;
    }
  }
  closeArray();
  AOut += "ET\n";
}

bool ReadPdfWidths(std::string_view AArray, TPdfFontWidths& AWidths) {
  using namespace detail_pdf_text_runs;
  std::vector<TToken> tokens;
  if (!Tokenize(AArray, tokens)) return false;
  std::vector<std::pair<uint32_t, double>> widths;
  constexpr double kMaxCode = 0xFFFF;
  for (size_t i = 0; i < tokens.size();) {
    if (tokens[i].Kind != TTokenKind::Number || tokens[i].Value < 0 || tokens[i].Value > kMaxCode ||
        tokens[i].Value != std::floor(tokens[i].Value) || i + 1 >= tokens.size())
      return false;
    auto first = static_cast<uint32_t>(tokens[i].Value);
    if (tokens[i + 1].Kind == TTokenKind::Open && AArray[tokens[i + 1].Start] == '[') {
      size_t j = i + 2;
      for (; j < tokens.size() && tokens[j].Kind == TTokenKind::Number; ++j) {
        if (first > kMaxCode) return false;
        widths.emplace_back(first++, tokens[j].Value);
      }
      if (j >= tokens.size() || tokens[j].Kind != TTokenKind::Close || AArray[tokens[j].Start] != ']')
        return false;
      i = j + 1;
    } else {
      if (i + 2 >= tokens.size() || tokens[i + 1].Kind != TTokenKind::Number ||
          tokens[i + 2].Kind != TTokenKind::Number || tokens[i + 1].Value < tokens[i].Value ||
          tokens[i + 1].Value > kMaxCode)
        return false;
      const auto last = static_cast<uint32_t>(tokens[i + 1].Value);
      for (uint32_t code = first; code <= last; ++code) widths.emplace_back(code, tokens[i + 2].Value);
      i += 3;
    }
  }
  for (const auto& [code, width] : widths) AWidths.SetWidth(code, width);
  return true;
}

void TPdfGlyphAdvances::Collect(std::string_view AContent, const TPdfPageFonts& AFonts) {
  if (Full()) return;
  FSorted = false;
  detail_pdf_text_runs::TRewriter reader(AContent, AFonts);
  reader.VisitItems([&](const detail_pdf_text_runs::TTextItem& AItem,
                        const detail_pdf_text_runs::TGlyph* AFirst,
                        const detail_pdf_text_runs::TGlyph* AEnd) {
    const int64_t font = AFonts.find(AItem.Font)->second.Key;
    for (const auto* glyph = AFirst; glyph + 1 < AEnd; ++glyph)
      if (glyph[1].Y == glyph->Y)
        FSamples.push_back({font, AItem.FontSize, glyph->Code, glyph[1].X - glyph->X});
  });
}

TPdfFontWidths TPdfGlyphAdvances::Widths(const TPdfFontWidths& AWidths, double AMaxChange) const {
  if (!FSorted) {
    FSortedSamples = FSamples;
    std::sort(FSortedSamples.begin(), FSortedSamples.end());
    FSorted = true;
  }
  const auto& samples = FSortedSamples;
  const auto first = std::lower_bound(samples.begin(), samples.end(), TSample{AWidths.Key, -1e300, 0, 0});
  const auto last = std::lower_bound(samples.begin(), samples.end(), TSample{AWidths.Key + 1, -1e300, 0, 0});
  // The size most glyphs of the font are set in.
  double size = 0;
  std::ptrdiff_t most = 0;
  for (auto at = first; at != last;) {
    auto end = at;
    while (end != last && end->Size == at->Size) ++end;
    if (end - at > most) {
      most = end - at;
      size = at->Size;
    }
    at = end;
  }
  TPdfFontWidths widths = AWidths;
  if (most == 0) return widths;
  for (auto at = std::lower_bound(first, last, TSample{AWidths.Key, size, 0, -1e300});
       at != last && at->Size == size;) {
    // The codes' advances in order: the longest run of one value is the most frequent.
    const uint32_t code = at->Code;
    double advance = 0;
    std::ptrdiff_t count = 0;
    while (at != last && at->Size == size && at->Code == code) {
      auto end = at;
      while (end != last && end->Size == size && end->Code == code && end->Advance == at->Advance) ++end;
      if (end - at > count) {
        count = end - at;
        advance = at->Advance;
      }
      at = end;
    }
    const double width = detail_pdf_text_runs::Rounded(advance * 1000 / size, 6);
    if (AWidths.Has(code) && std::fabs(width - AWidths.Width(code)) <= AMaxChange)
      widths.SetWidth(code, width);
  }
  return widths;
}

std::string CompactPdfTextRuns(std::string_view AContent, const TPdfPageFonts& AFonts) {
  std::string result;
  detail_pdf_text_runs::TRewriter rewriter(AContent, AFonts);
  if (!rewriter.Run(result)) return std::string(AContent);
  return result;
}
